// Reading a form description with many sibling controls: 2,000 labels side by
// side on one form, each with its bounds, caption and font, read into a form
// as the form reader does for a form resource.
//
// Prints
//   form_read_500_labels_ms: T    (median of the rounds)
//   form_read_2000_labels_ms: T   (the same; four times the first when reading
//                                  grows linearly with the number of siblings)
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "FormReader.h"
#include "Forms.h"
#include "StdCtrls.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 5;

std::string Description(int Labels)
{
    std::string text = "object BenchForm: TForm\n"
                       "  Left = 10\n  Top = 10\n  Width = 800\n  Height = 600\n"
                       "  Caption = 'Many labels'\n";
    for (int i = 0; i < Labels; ++i) {
        const std::string n = std::to_string(i);
        text += "  object Label" + n + ": TLabel\n";
        text += "    Left = " + std::to_string(8 + (i % 20) * 38) + "\n";
        text += "    Top = " + std::to_string(8 + (i / 20) * 5) + "\n";
        text += "    Width = 36\n    Height = 13\n";
        text += "    Anchors = [akLeft, akTop, akRight]\n";
        text += "    Caption = 'Label " + n + "'\n";
        text += "    Font.Name = 'Tahoma'\n    Font.Style = [fsBold]\n";
        text += "  end\n";
    }
    return text + "end\n";
}

// The median time of reading Labels labels, in milliseconds; -1 when the
// form read does not hold them all.
double ReadMs(int Labels)
{
    const std::string text = Description(Labels);
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round) {
        TForm form(nullptr, 0);
        times.push_back(Seconds([&] { ReadComponentText(&form, text); }));
        if (form.ControlCount() != Labels) {
            std::fprintf(stderr, "read %d labels, not %d\n", form.ControlCount(), Labels);
            return -1;
        }
    }
    return Median(times) * 1000.0;
}

} // namespace

int main()
try {
    // A label made here links the unit that registers the class by name.
    delete new TLabel(nullptr);
    for (int labels : {500, 2000}) {
        const double ms = ReadMs(labels);
        if (ms < 0)
            return 1;
        std::printf("form_read_%d_labels_ms: %.1f\n", labels, ms);
    }
    return 0;
} catch (const Exception &e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
}
