// The application language: the table of supported languages, the link to the language option
// and the callbacks told of a change.
#pragma once

#include <cstdint>
#include <vector>

#include "App/Option.h"

enum LanguageId : int32_t {
    kLanguageEnglish = 0,
    kLanguageFrench = 1,
    kLanguageItalian = 2,
    kLanguageGerman = 3,
    kLanguageSpanish = 4,
    kLanguagePortuguese = 5,
    kLanguageRussian = 6,
    kLanguageNone = 8,  // no particular language: lookups use the current one
};

class LanguageHandler : public IOptionsAwareness {
public:
    struct LanguageMapEntry {
        LanguageId id;
        const char* code;
    };
    static constexpr int kNumLanguages = 7;
    // In the order of the language option's choices, so an option index is a LanguageId.
    static const LanguageMapEntry ms_LanguageMap[kNumLanguages];
    using ChangeFunction = void (*)(LanguageId language, void* user);

    LanguageHandler() = default;
    ~LanguageHandler() override = default;

    static const LanguageMapEntry& GetDefaultLanguage() { return ms_LanguageMap[0]; }

    // Registers with the option and sets it to the system language, which reports back here.
    // A missing option is ignored.
    void LinkOption(Option* option);
    void SetLanguage(LanguageId language);
    void OnOptionIndexChange(int index, void* user) override;
    void RegisterOnChange(ChangeFunction function, void* user);

private:
    struct Callback {
        ChangeFunction function;
        void* user;
    };
    std::vector<Callback> m_callbacks;
};
