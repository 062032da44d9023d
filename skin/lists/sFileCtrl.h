// sFileCtrl: the filter combo box, a skinned drop-down list of file-type
// filters. Its Filter holds pairs of a description and a mask, each part
// ended by "|" except the last; the box lists the descriptions and Mask
// answers the mask of the chosen one.
#pragma once
#include <memory>
#include "Classes.h"
#include "sComboBox.h"

// The filter every new box holds.
inline constexpr char DefaultFileFilter[] = "All files (*.*)|*.*";

// A filter text split into its descriptions and masks, in order: each
// description is followed by its mask (a description with nothing after its
// bar gets an empty mask); a last part without a bar is left out.
void SplitFileFilter(const String &Filter, std::vector<String> &Descriptions, std::vector<String> &Masks);

class TsFilterComboBox : public TsCustomComboBox {
    using Inherited = TsCustomComboBox;

public:
    DECLARE_CLASSNAME(TsFilterComboBox)
    explicit TsFilterComboBox(TComponent *AOwner);
    ~TsFilterComboBox() override;

    // ---- published
    const String &Filter() const { return filter_; }
    // A different text (a change of letter case too) lists its filters again
    // with the first selected, and tells OnChange (unless loading).
    void SetFilter(const String &Value);
    // The mask of the chosen filter; without a choice, the last filter's;
    // "*.*" for an empty list. Reading it changes nothing.
    String Mask();

    // The whole box is painted by the skin: a drop-down list always, any
    // style while it has not the focus.
    bool FullPaint() override;

    // The click has told OnChange already: the selection's own notice adds
    // only OnSelect.
    void Select() override { OnSelect(this); }

protected:
    void Click() override;

private:
    // The items and masks made from Filter; the first filter chosen.
    void BuildList();

    String filter_ = DefaultFileFilter;
    std::unique_ptr<TStringList> masks_;
};
