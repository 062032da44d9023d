// ComCtrls: the status bar over the native status window
// (msctls_statusbar32): panels of given widths (the last one takes the
// rest), each with its text, alignment and bevel or drawn by the program
// (psOwnerDraw, OnDrawPanel), a simple mode that shows one text over the
// whole bar, and the size grip. The texts go to the window with
// SB_SETTEXTA, so the window itself shows them while nothing else paints.
#pragma once
#include <memory>
#include "Controls.h"
#include "StdCtrls.h"

class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TStatusPanel)
    explicit TStatusPanel(TCollection *Collection);

    const String &Text() const { return text_; }
    void SetText(const String &Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle Value);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel Value);
    String GetDisplayName() const override { return text_.empty() ? TCollectionItem::GetDisplayName() : text_; }
    void Assign(TPersistent *Source) override;

private:
    template <class T> void Change(T &Field, const T &Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed(false);
    }
    String text_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelStyle style_ = psText;
    TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels : public TOwnedCollection {
public:
    DECLARE_CLASSNAME(TStatusPanels)
    explicit TStatusPanels(TStatusBar *AOwner);
    TStatusPanel *Add() { return static_cast<TStatusPanel *>(TCollection::Add()); }
    TStatusPanel *Items(int Index) const { return static_cast<TStatusPanel *>(TCollection::Items(Index)); }
    TStatusPanel *operator[](int Index) const { return Items(Index); }

protected:
    void Update(TCollectionItem *Item) override;

private:
    TStatusBar *statusBar_;
};

using TDrawPanelEvent = TEvent<void(TStatusBar *StatusBar, TStatusPanel *Panel, const TRect &Rect)>;

class TStatusBar : public TWinControl {
public:
    DECLARE_CLASSNAME(TStatusBar)
    explicit TStatusBar(TComponent *AOwner);
    ~TStatusBar() override;

    TStatusPanels *Panels() const { return panels_.get(); }
    void SetPanels(TStatusPanels *Value) { panels_->Assign(Value); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool Value);
    const String &SimpleText() const { return simpleText_; }
    void SetSimpleText(const String &Value);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool Value);
    // The canvas an owner-drawn panel is drawn on.
    TCanvas *Canvas() const { return canvas_.get(); }
    // Draws an owner-drawn panel (psOwnerDraw) into Rect of Canvas.
    TDrawPanelEvent OnDrawPanel;

    // The panels' right edges (the last one -1: to the bar's end), as
    // SB_SETPARTS takes them.
    std::vector<int> PanelEdges() const;
    // Hands the panels, their texts and the simple mode to the window.
    void UpdatePanels();

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage &Message) override;

protected:
    // An owner-drawn panel; the default calls OnDrawPanel.
    virtual void DrawPanel(TStatusPanel *Panel, const TRect &Rect);

private:
    std::unique_ptr<TStatusPanels> panels_;
    std::unique_ptr<TControlCanvas> canvas_;
    bool simplePanel_ = false;
    String simpleText_;
    bool sizeGrip_ = true;
};
