#include "sTooledit.h"

#include "TypInfo.h"
#include "ekUtils.h"

String TsDirectoryEdit::GetLongName()
{
    const String text = Text();
    if (!MultipleDirs)
        return ShortToLongPath(text);
    String result;
    String::size_type start = 0;
    for (;;) {
        String::size_type end = text.find(';', start);
        String part = ShortToLongPath(text.substr(start, end == String::npos ? String::npos : end - start));
        if (!part.empty())
            result += (result.empty() ? "" : ";") + part;
        if (end == String::npos)
            break;
        start = end + 1;
    }
    return result;
}

namespace {
constexpr int DirectoryEditCategory = 134;
}

TsDirectoryEdit::TsDirectoryEdit(TComponent *AOwner) : TsSkinnedControl(AOwner, DirectoryEditCategory) {}

static const auto RegisteredDirectoryEdit =
    RegisterClassInfo<TsDirectoryEdit, TEdit>("TsDirectoryEdit")
        .Object("SkinData", &TsDirectoryEdit::SkinData, nullptr)
        .String("Root", &TsDirectoryEdit::Root, &TsDirectoryEdit::Root)
        .Bool("MultipleDirs", &TsDirectoryEdit::MultipleDirs, &TsDirectoryEdit::MultipleDirs, false);
