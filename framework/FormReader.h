// The form reader: builds a form and its components from the form's text
// description, embedded in the program as an RCDATA resource named after the
// form class in upper case ("TMAINFORM").
//
// The notation:
//
//     object MainForm: TMainForm            root: the form being read into
//       Caption = 'Video converter'
//       Font.Name = 'Tahoma'                nested property of an owned persistent
//       Anchors = [akLeft, akTop]           set
//       OnCreate = FormCreate               handler: a published method of the form
//       object sButton1: TsButton           child: created by registered class name
//         PopupMenu = PopupMenu1            reference: resolved after the whole form
//         Items.Strings = (                 string list
//           'one'
//           'two')
//         InternalSkins = <                 collection
//           item
//             Name = 'Skin'
//             Data = {4B527066 ...}         binary value, hex over any number of lines
//           end>
//       end
//     end
//
// Values: integers (decimal, negative, $hex), floats (1.5, 1.5E10), strings
// ('it''s', #13#10 codes glued to quoted parts, pieces joined by "+" across
// lines), identifiers (enumeration elements, True/False, integer identifiers
// such as clBtnFace, component references "Comp" or "Form.Comp", handler
// names, nil), sets, string lists, collections and binary values.
// "inherited" and "inline" open a component like "object"; "inherited" reuses
// a component of that name that an ancestor form's description created.
//
// Reading order and state:
//  - properties are assigned in the order they appear (a stored skin exists
//    before the skin name that selects it is read);
//  - each new component gets the root as owner, its name, then, when it
//    HasParent(), the enclosing component's GetChildParent() through
//    SetParentComponent, and then its properties and children (ReadState);
//  - csLoading and csReading stay set on the root and every new component
//    until the whole description is read;
//  - component references are resolved once everything is read, so a
//    reference may name a component further down;
//  - csReading is then cleared everywhere and Loaded is called on the root
//    first and then on each new component in the order they were read
//    (classic order: a component's Loaded sees every other component read
//    and its references resolved). csLoading is off afterwards even if an
//    override forgets the inherited Loaded.
//
// Reading is strict. An unknown class or property, a malformed value, a value
// of the wrong kind, an unknown handler or an unresolved reference raises
// EReadError naming the form, the component, the property and the line. After
// an error no Loaded is called and csLoading/csReading are cleared; the
// components created so far stay owned by the root.
#pragma once
#include <memory>
#include "Classes.h"
#include "TypInfo.h"

// The reading of one form, as TComponent::ReadState overrides see it.
class TReader {
public:
    TReader();
    ~TReader();
    TReader(const TReader &) = delete;
    TReader &operator=(const TReader &) = delete;

    // The component being read into (the form).
    TComponent *Root() const;
    // The owner of the components created (the root).
    TComponent *Owner() const;
    // The component whose description encloses the one being read.
    TComponent *Parent() const;
    // Reads Instance's properties and child components up to its "end"; what
    // TComponent::ReadState does.
    void ReadData(TComponent *Instance);

    // Reads the descriptions in Texts (an ancestor form's first) into Root,
    // then resolves references and calls Loaded.
    void ReadRootComponent(TComponent *Root, const std::vector<String> &Texts);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Reads one text description into Root.
void ReadComponentText(TComponent *Root, const String &Text);
// Reads the rest of Stream, a text description, into Root.
void ReadComponentStream(TComponent *Root, TStream *Stream);
// Reads the RCDATA resource ResName of the program into Instance; EResNotFound
// when there is none.
void ReadComponentRes(const String &ResName, TComponent *Instance);
// Reads the resources of Instance's class and of its registered ancestors
// below RootAncestor (TForm for forms), the most distant ancestor first, each
// found under its class name in upper case; then resolves and calls Loaded
// once. False when none of them has a resource.
bool InitInheritedComponent(TComponent *Instance, const TClassInfo *RootAncestor);

// References of the form "Other.Comp" look for "Other" here when it is neither
// the root nor one of its components (the Forms unit registers its list of forms).
using TFindGlobalComponent = TComponent *(*)(const String &Name);
void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc);

// A unit whose components hold work back until a whole form is read (the
// Controls unit holds the alignment of windowed controls, so a form of many
// controls is aligned once) registers a bracket: it is called with the
// components of one reading and Begin true before the first of their Loaded
// calls, and with Begin false after the last (also when one of them fails).
using TLoadedBracket = void (*)(const std::vector<TComponent *> &Components, bool Begin);
void RegisterLoadedBracket(TLoadedBracket Proc);

// Writes Root and the components it owns in the notation above: stored
// properties only, children inside the component that is their parent
// (GetParentComponent), handlers by the root's published method names.
String WriteComponentText(TComponent *Root);
