#include "StoHtmlHelp.h"

#include <cctype>

namespace StoHtmlHelpRules {

namespace {
String Lower(String s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

String Trim(const String &s)
{
    String::size_type first = s.find_first_not_of(" \t\r\n");
    if (first == String::npos)
        return String();
    String::size_type last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The extension of a file name: from the last "." that follows the last
// folder or drive separator.
String Extension(const String &Name)
{
    String::size_type dot = Name.rfind('.');
    String::size_type sep = Name.find_last_of("\\/:");
    if (dot == String::npos || (sep != String::npos && sep > dot))
        return String();
    return Name.substr(dot);
}
} // namespace

bool IsChmFile(const String &Name)
{
    String::size_type dot = Name.rfind('.');
    return dot != String::npos && Lower(Name.substr(dot)) == ".chm";
}

String TopicFileName(const String &Topic, const String &DefaultExtension)
{
    String ext = Lower(Extension(Topic));
    return ext == ".htm" || ext == ".html" ? Topic : Topic + DefaultExtension;
}

String KeywordOf(const String &HelpString)
{
    String::size_type colon = HelpString.find(':');
    return Trim(colon == String::npos ? HelpString : HelpString.substr(colon + 1));
}

int SelectKeyword(const std::vector<String> &Keywords, const String &ViewerName)
{
    for (size_t i = 0; i < Keywords.size(); ++i) {
        const String &entry = Keywords[i];
        if (entry.substr(0, entry.find(':')) == ViewerName)
            return static_cast<int>(i);
    }
    return 0;
}

int TableOfContents(const std::vector<String> &Names, const String &ViewerName)
{
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == ViewerName)
            return static_cast<int>(i);
    return -1;
}

String HelpFileName(const String &ManagerFile, const String &ApplicationFile,
                    const String &ProgramFolder)
{
    String name = ManagerFile.empty() ? ApplicationFile : ManagerFile;
    if (!name.empty() && name.find_first_of("\\/:") == String::npos)
        name = ProgramFolder + name;
    return name;
}

} // namespace StoHtmlHelpRules
