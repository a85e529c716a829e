// What the options screens read of the option sets (from "options.xml"): the application's
// OptionsManager and Option implement these; tests hand the screens their own sets.
#pragma once

class FrontendOption {
public:
    enum Kind : int { kNoValue = 0, kSlider = 1, kCombo = 2 };
    virtual ~FrontendOption() = default;
    // The locale key that is also the option's label.
    virtual const char* GetTag() const = 0;
    // A set id, a special code (100 to 103) or -1 for nothing.
    virtual int GetForward() const = 0;
    // The set that cancel returns to; -1 for the top set.
    virtual int GetBack() const = 0;
    virtual Kind GetKind() const = 0;
    // False for an option without a value.
    virtual bool GetValue(int& value) const = 0;
    // False when the option has no value to set.
    virtual bool SetValue(int value) = 0;
    virtual bool CanIncrement() const = 0;
    virtual bool CanDecrement() const = 0;
    // A slider's range; false (nothing written) for other kinds.
    virtual bool GetRange(int& /*minimum*/, int& /*maximum*/) const { return false; }
    // A combo's current choice as shown, localised, into a buffer of `size` bytes; false
    // (nothing written) for other kinds.
    virtual bool GetCurrentText(char* /*out*/, unsigned /*size*/) const { return false; }
};

class OptionsSource {
public:
    virtual ~OptionsSource() = default;
    virtual int GetNumOptions(int set) const = 0;
    virtual FrontendOption* GetOptionAt(int set, int index) = 0;
    // Null when the set has no option of that tag.
    virtual FrontendOption* GetOption(int set, const char* tag) = 0;
    virtual void Store() = 0;
    virtual bool EqualToStored() const = 0;
    // False when the values could not be written.
    virtual bool Save() = 0;
};
