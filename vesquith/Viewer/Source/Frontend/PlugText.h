// Small writes the screens make through data plugs: texts and numbers into a plug or, through a
// temporary plug, into a named socket; and locale look-ups that leave an empty text on a miss.
#pragma once

#include "UiSystem/source/DataPlug.h"

namespace PlugText {

// Sets and commits the plug's value; nothing for a null plug or a plug of another type.
void Write(UiSystem::DataPlugHelper* plug, const char* text);
void Write(UiSystem::DataPlug<String>* plug, const char* text);
void WriteInt(UiSystem::DataPlugHelper* plug, int value);
// Writes through a temporary plug of the front-end manager's UI manager; false when the socket
// does not exist.
bool WriteSocket(const char* socket, const char* text);
bool WriteSocketInt(const char* socket, int value);
// The plug's text, "" when it has none.
const char* Read(const UiSystem::DataPlugHelper* plug);
// The localised text of a key in the current language; false (and "") when no table has it.
bool Lookup(const char* key, char* out, unsigned size);
// A plug on `socket` of the front-end manager's UI manager, without awareness; null when there
// is no manager or no such socket.
UiSystem::DataPlugHelper* Create(const char* socket, UiSystem::IDataAwareness* awareness = nullptr);

}  // namespace PlugText
