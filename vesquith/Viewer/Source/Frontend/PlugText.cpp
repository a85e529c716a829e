// Plug and socket writes shared by the screens.
#include "Frontend/PlugText.h"

#include <cstring>

#include "Frontend/FrontendManager.h"

using namespace UiSystem;

namespace PlugText {

// Writes and reads text or numbers through data plugs, tolerating null plugs and missing managers.
// Each write sets the value and then commits it. The socket variants create a plug, write once and
// release it, while callers of Create keep the plug and must release it themselves.
void Write(DataPlug<String>* plug, const char* text) {
    if (!plug || !text) return;
    plug->SetValue(String(text, static_cast<unsigned>(std::strlen(text)) + 1));
    plug->Commit();
}

void Write(DataPlugHelper* plug, const char* text) {
    if (plug) Write(plug->GetPlug<String>(), text);
}

void WriteInt(DataPlugHelper* plug, int value) {
    DataPlug<int>* number = plug ? plug->GetPlug<int>() : nullptr;
    if (!number) return;
    number->SetValue(value);
    number->Commit();
}

DataPlugHelper* Create(const char* socket, IDataAwareness* awareness) {
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    return ui ? ui->CreateDataPlug(UiPoolFinder::GetPool(), socket, nullptr, awareness) : nullptr;
}

bool WriteSocket(const char* socket, const char* text) {
    DataPlugHelper* plug = Create(socket);
    if (!plug) return false;
    // The result tells only that the plug was created; a null text or a plug without a string type
    // writes nothing and still gives true.
    Write(plug, text);
    ReleaseDataPlugHelper(plug);
    return true;
}

bool WriteSocketInt(const char* socket, int value) {
    DataPlugHelper* plug = Create(socket);
    if (!plug) return false;
    WriteInt(plug, value);
    ReleaseDataPlugHelper(plug);
    return true;
}

// Gives an empty string instead of null, so callers can use the result unchecked.
const char* Read(const DataPlugHelper* plug) {
    DataPlug<String>* strings = plug ? plug->GetPlug<String>() : nullptr;
    const char* text = strings ? strings->GetValue().Begin() : nullptr;
    return text ? text : "";
}

bool Lookup(const char* key, char* out, unsigned size) {
    if (!size) return false;
    out[0] = '\0';
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    if (key && manager && manager->LookupText(key, out, size)) return true;
    // Clears whatever a failed lookup may have left, so false always comes with an empty text,
    // except for size 0, where nothing is written.
    out[0] = '\0';
    return false;
}

}  // namespace PlugText
