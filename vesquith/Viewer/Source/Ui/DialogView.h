// What the dialog renderers read and write of a dialog gadget beyond the toolkit's gadget
// interface. The dialog gadgets implement it; a renderer on any other gadget draws nothing.
#pragma once

class IDialogView {
public:
    virtual ~IDialogView() = default;
    // The id of the confirm button; empty when the dialog has none.
    virtual char const* GetConfirmId() const = 0;
    // Where a progress bar inside the dialog sits, written at every layout.
    virtual void SetProgressBarY(float y) = 0;
    virtual float GetProgressBarY() const = 0;
};
