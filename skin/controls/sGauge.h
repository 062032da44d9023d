// sGauge: the skinned progress gauge, a windowless control that shows a
// value between MinValue and MaxValue as a horizontal or vertical bar, a
// pie, a needle or its percentage alone, with the percentage written over
// it.
//
// Skinned, it paints its section ("GAUGE") over the parent's image and the
// filled part of a bar from a second section ("PROGRESSH" or "PROGRESSV",
// or ProgressSkin), and keeps the face in its cache until the percentage or
// a setting changes. A step of the percentage alone repaints the bar and
// the text over the section's face kept from the last build, and puts on
// screen only the columns that changed. Without a skin (or without its section) it paints
// BackColor and ForeColor with the text inverted over the bar.
#pragma once
#include <memory>
#include "Controls.h"
#include "sPaintedGraphicControl.h"

enum TsGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };

// trunc(Extent x Percent / 100): the filled length of a bar.
int GaugeFillLength(int Percent, int Extent);
// (Progress - Min) x 100 / (Max - Min) truncated toward zero; 0 when Max = Min.
int GaugePercent(int Progress, int Min, int Max);
// The rectangle an unskinned bar fills inside Paint (the client rectangle,
// less the border): horizontal from the left edge, vertical from the bottom
// edge (at most the height less one row); empty when nothing is filled.
TRect GaugePlainBar(bool Vertical, int Percent, const TRect &Paint);

class TsGauge : public TsPaintedGraphicControl<TGraphicControl> {
    using Inherited = TsPaintedGraphicControl<TGraphicControl>;

public:
    DECLARE_CLASSNAME(TsGauge)
    explicit TsGauge(TComponent *AOwner);

    // ---- published
    int MinValue() const { return minValue_; }
    void SetMinValue(int Value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int Value);
    // Always within MinValue .. MaxValue (a value outside is clamped).
    int Progress() const { return progress_; }
    void SetProgress(int Value);
    TsGaugeKind Kind() const { return kind_; }
    void SetKind(TsGaugeKind Value);
    bool ShowText() const { return showText_; }
    void SetShowText(bool Value);
    // Written after the number ("%" by default).
    const String &Suffix() const { return suffix_; }
    void SetSuffix(const String &Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor Value);
    // The section of the filled part ("PROGRESSH" / "PROGRESSV" when empty).
    const String &ProgressSkin() const { return progressSkin_; }
    void SetProgressSkin(const String &Value);
    TNotifyEvent OnChange;

    int PercentDone() const { return GaugePercent(progress_, minValue_, maxValue_); }
    // Progress + Value (clamped).
    void AddProgress(int Value);
    // The text written over the gauge: the percentage and Suffix.
    String Text() const;

    void Paint() override;
    void PrepareCache() override;
    int CurrentState() override { return 0; }

protected:
    bool SkinnedWndProc(TMessage &Message) override;

private:
    // A setting that changes the face.
    template <class T> void Change(T &Field, const T &Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Rebuild();
    }
    // Paints the skinned face straight onto the parent's window (the gauge
    // is opaque and covers its bounds), only the columns that changed: false,
    // and nothing done, when it is not skinned, not on screen or another
    // control overlaps it.
    bool PaintInPlace();
    // A pending step rebuilds the face from the kept section face (the bar
    // or shape and the text over it): false when that face is gone (the
    // whole face is then rebuilt). Changed receives the columns that differ
    // from the face before.
    bool StepFace(int &ChangedLeft, int &ChangedRight);
    // The bar or shape and the text, over the section's face in the cache.
    void PaintBody(const TRect &R);
    void PaintPlain();
    void PaintPlainShape(TCanvas *Canvas, const TRect &R);
    void PaintPlainText(TBitmap *Image, const TRect &R);
    // The skinned painters, onto the cache.
    void SkinPaintBar(const TRect &R);
    void PaintShape(TCanvas *Canvas, const TRect &R, bool Skinned);

    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 47;
    TsGaugeKind kind_ = gkHorizontalBar;
    bool showText_ = true;
    String suffix_ = "%";
    TBorderStyle borderStyle_ = bsSingle;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
    String progressSkin_;
    // The section's face over the parent's image, without the bar, the
    // shape or the text: what a step repaints over.
    std::unique_ptr<TBitmap> back_;
    // The percentage changed since the face was built.
    bool stepPending_ = false;
};
