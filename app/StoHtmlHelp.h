// StoHtmlHelp: an HTML Help viewer for the framework's help manager. The
// program's help file is a compiled HTML Help file (".chm"); this viewer shows
// it through HtmlHelpA of HHCtrl.ocx, loaded at run time, and keeps the
// framework's WinHelp viewer from taking requests for it.
#pragma once
#include <vector>

#include "System.h"

// The text rules of the viewer, free of any window or library.
namespace StoHtmlHelpRules {
// True when Name has a "." and the text from its last "." on is ".chm",
// ignoring case.
bool IsChmFile(const String &Name);
// Topic with DefaultExtension appended unless its extension is ".htm" or
// ".html" (any case).
String TopicFileName(const String &Topic, const String &DefaultExtension);
// The keyword of a help string: the text after its first ":", trimmed.
String KeywordOf(const String &HelpString);
// The index of the first entry whose text before its first ":" (the whole
// entry when it has none) equals ViewerName; 0 when none does.
int SelectKeyword(const std::vector<String> &Keywords, const String &ViewerName);
// The index of ViewerName in Names, -1 when absent.
int TableOfContents(const std::vector<String> &Names, const String &ViewerName);
// The help file to show: the manager's, else the application's; a name
// without any folder part gets ProgramFolder (with its trailing "\") in front.
String HelpFileName(const String &ManagerFile, const String &ApplicationFile,
                    const String &ProgramFolder);
} // namespace StoHtmlHelpRules
