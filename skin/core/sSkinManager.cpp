// sSkinManager: the skin manager component, its construction, its published
// properties and the small setters, the animation settings, and the published
// classes of the unit.
#include "sSkinManager.h"

#include <cstring>
#include "Forms.h"
#include "Menus.h"
#include "sMessages.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekUtils.h"

// Runs the life of a skin manager and carries changes of its properties to the program's windows.
// A manager built while there is no DefaultManager takes that role and may hook the application's
// main window. Construction only marks it active; Loaded announces the skin once the form
// description has been read. After that the setters store the new value first and then load the
// skin again or send the new-skin or remove-skin notice. DefaultManager and GlobalAnimateEvents
// are shared by all managers. The registrations at the end run at start-up and tie property names
// to these getters and setters.
TsSkinManager *DefaultManager = nullptr;
TsMakeMenuPainter MakeMenuPainter = nullptr;
OSVERSIONINFOA OSVersionInfo;
bool IsNT = false;

namespace {

// The library's own window message and the two mouse commands the manager sends.
constexpr UINT VornicCmd = 0xA100;
// These two numbers and VornicCmd must stay equal to EK_MOUSEENTER, EK_MOUSELEAVE and SM_VORNICCMD
// in sMessages.h, or the receivers would take the messages for other commands.
constexpr WPARAM MouseEnterCmd = 29;
constexpr WPARAM MouseLeaveCmd = 30;

// The library's version text.
const char *const LibraryVersion = "1.0";

// Used by AfterConstruction and Loaded whenever the directory is still empty.
const char *const DefaultSkinDirectory = "c:\\Skins";

// Its single object fills OSVersionInfo and IsNT during static initialisation. Until it has run
// IsNT is false, and a manager built that early would install no main-window hook.
struct OsVersionInit {
    OsVersionInit()
    {
        std::memset(&OSVersionInfo, 0, sizeof(OSVersionInfo));
        // The system checks this size to tell which structure it was given, so it must be set
        // before the call.
        OSVersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
        GetVersionExA(&OSVersionInfo);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
        // Should the call fail, the platform number is still 0 from the memset and IsNT becomes
        // false.
        IsNT = OSVersionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }
} osVersionInit;

// Keys, "=" and section headers of CommonSections lose their blanks; a value
// keeps its inner blanks and loses only those at its ends.
String CompactCommonLine(const String &Line)
{
    // Only the first equals sign divides the line: "A B=c=d" becomes "AB=c=d", with the later sign
    // left in the value. A line without one, such as a section header, loses its blanks
    // throughout.
    const std::size_t eq = Line.find('=');
    if (eq == String::npos)
        return DelChars(Line, ' ');
    return DelChars(Line.substr(0, eq), ' ') + "=" + DelRSpace(Line.substr(eq + 1));
}

} // namespace

// ===========================================================================
// Animation settings
// ===========================================================================

TekBtnEvents TekBtnEffects::Events() const
{
    // The answer is built from GlobalAnimateEvents and not from events_, so the effects of every
    // manager report the same set. The casts here and in SetEvents need the first four values of
    // both enumerations to agree, enter 0 to up 3.
    TekBtnEvents result;
    for (TekAnimatEvent e : {aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp})
        if (GlobalAnimateEvents.Contains(e))
            result.Include(TekBtnEvent(e));
    return result;
}

void TekBtnEffects::SetEvents(TekBtnEvents Value)
{
    if (Value == events_)
        return;
    events_ = Value;
    // Only the default manager's buttons write the shared set; for another manager, or before
    // Manager is set, the value just stays in events_.
    if (Manager && Manager->IsDefault()) {
        TekAnimatEvents global;
        for (TekBtnEvent e : {beMouseEnter, beMouseLeave, beMouseDown, beMouseUp})
            if (Value.Contains(e))
                global.Include(TekAnimatEvent(e));
        // The shared set is replaced whole: {beMouseEnter, beMouseDown} leaves exactly
        // {aeMouseEnter, aeMouseDown}, whatever it held before.
        GlobalAnimateEvents = global;
    }
}

// Owns the five groups of settings for as long as it lives. The manager fills in the Manager
// pointers after construction.
TekAnimEffects::TekAnimEffects()
    : buttons_(std::make_unique<TekBtnEffects>(Manager)),
      dialogShow_(std::make_unique<TekDialogShow>()),
      formShow_(std::make_unique<TekFormShow>()),
      skinChanging_(std::make_unique<TekSkinChanging>()),
      pageChange_(std::make_unique<TekPageChange>())
{
}

TekAnimEffects::~TekAnimEffects() = default;

TekMenuSupport::TekMenuSupport() : extraLineFont_(std::make_unique<TFont>()) {}

TekMenuSupport::~TekMenuSupport() = default;

// A width outside the range goes to its nearer end, so -5 is stored as 0.
void TekMenuSupport::SetExtraLineWidth(int Value)
{
    // The range a form description may give it: the line is a bitmap this
    // wide beside every popup menu's items.
    extraLineWidth_ = std::clamp(Value, 0, MaxControlExtent);
}

// ===========================================================================
// The manager: construction and properties
// ===========================================================================

TsSkinManager::TsSkinManager(TComponent *AOwner)
    : TComponent(AOwner),
      animEffects_(std::make_unique<TekAnimEffects>()),
      commonSections_(std::make_unique<TStringList>()),
      internalSkins_(std::make_unique<TsStoredSkins>(this)),
      menuSupport_(std::make_unique<TekMenuSupport>())
{
    // The effects are made before this constructor body runs, so both back pointers are set here.
    // SetEvents needs the one in Buttons to find out whether its manager is the default.
    animEffects_->Manager = this;
    animEffects_->Buttons()->Manager = this;
    // Only the manager that takes the empty default role can install the hook, and not at design
    // time or without an Application. mainWindowHooked_ records it, so that the destructor removes
    // the hook from the same manager.
    if (!DefaultManager) {
        DefaultManager = this;
        if (IsNT && !ComponentState().Contains(csDesigning) && Application) {
            Application->HookMainWindow(TWindowHook(this, &TsSkinManager::MainWindowHook));
            mainWindowHooked_ = true;
        }
    }
    // Assigned directly and not through SetActive, which would go on to SetSkinName before any
    // property has been read.
    active_ = true;
    // Without a factory no menu painter is made here, so code that uses SkinableMenus tests it
    // first.
    if (MakeMenuPainter)
        SkinableMenus = MakeMenuPainter(this);
}

TsSkinManager::~TsSkinManager()
{
    // Marked as going away first, so that every control using this manager
    // forgets it when told the skin is removed. Then every window is told,
    // while the skin is still there to be read, also when the manager was
    // switched off already (its controls still hold it); the skin itself, its
    // bitmaps and JPEGs and the owned objects go with the members afterwards.
    BeforeDestruction();
    // An exception that left a destructor would end the program, so it is handed to the
    // application, or dropped when there is none.
    try {
        if (active_)
            SetActive(false);
        else
            SendRemoveSkin();
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
    // The hook goes with the manager that installed it, also when another
    // manager has become the default since: the application must never call
    // into a destroyed manager.
    if (mainWindowHooked_ && Application)
        Application->UnhookMainWindow(TWindowHook(this, &TsSkinManager::MainWindowHook));
    // No other manager moves up: the role stays empty until a manager is built or SetIsDefault is
    // called on one.
    if (DefaultManager == this)
        DefaultManager = nullptr;
}

namespace {

// The popup-menu window that shows Item: the window under the centre of the
// item's rectangle; nullptr when the rectangle cannot be found or no popup
// menu lies there.
HWND PopupWindowOf(TMenuItem *Item)
{
    TMenuItem *parent = Item->Parent();
    if (!parent)
        return nullptr;
    RECT r;
    const HMENU menu = parent->Handle();
    const int position = Item->MenuIndex();
    // Given no window, the system looks for the popup menu's window itself; the window from
    // PopupListWindow is the second try. If both fail there is no rectangle to search under.
    if (!GetMenuItemRect(nullptr, menu, UINT(position), &r) && !GetMenuItemRect(PopupListWindow(), menu, UINT(position), &r))
        return nullptr;
    // Halves toward zero, as the rectangle may lie left of or above the screen.
    const POINT centre{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
    // Only a popup-menu window gets a menu border: a menu that is not on
    // screen can still report a rectangle, over whatever window lies there.
    HWND wnd = WindowFromPoint(centre);
    char cls[16] = {};
    // "#32768" is the system's window class for popup menus. A class name too long for the buffer
    // is cut to 15 characters and cannot match these six.
    if (!wnd || !GetClassNameA(wnd, cls, sizeof(cls)) || std::strcmp(cls, "#32768") != 0)
        return nullptr;
    return wnd;
}

} // namespace

// True means that the message is dealt with and goes no further; false lets the framework handle
// it as usual.
bool TsSkinManager::MainWindowHook(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_THEMECHANGED:
        // A theme change must not reach the framework: the skin draws everything.
        return true;
    case SM_DRAWMENUBORDER: {
        // Posted by the menu painter with the item of a popup menu whose
        // window it could not find; without an open skinned popup it passes on.
        TBitmap *background = SkinableMenus ? SkinableMenus->PopupBackground() : nullptr;
        if (!background)
            return false;
        // The posted pointer is followed only now, so the item must live until the message is
        // handled. A null item, or one whose window is not found, draws nothing but still counts
        // as handled.
        if (auto *item = reinterpret_cast<TMenuItem *>(Message.LParam))
            if (HWND wnd = PopupWindowOf(item))
                SkinableMenus->DrawWndBorder(wnd, background);
        return true;
    }
    case SM_DRAWMENUWNDBORDER:
        // Here the sender gives the window itself, so no search is needed; a zero LParam draws
        // nothing.
        if (SkinableMenus && Message.LParam)
            SkinableMenus->DrawWndBorder(reinterpret_cast<HWND>(Message.LParam), SkinableMenus->PopupBackground());
        return true;
    default:
        return false;
    }
}

// Gives a manager made in code, for which no form description is read, its directory.
void TsSkinManager::AfterConstruction()
{
    TComponent::AfterConstruction();
    if (skinDirectory_.empty())
        skinDirectory_ = DefaultSkinDirectory;
}

void TsSkinManager::Loaded()
{
    TComponent::Loaded();
    // Tested again, because the description read since construction may have set an empty
    // directory.
    if (skinDirectory_.empty())
        skinDirectory_ = DefaultSkinDirectory;
    if (menuSupport_->IcoLineSkin().empty())
        menuSupport_->SetIcoLineSkin("ICOLINE");
    // Sent only now that the properties have been read, so that the skin is announced once with
    // its final settings. A manager that is off or has no skin name sends nothing.
    if (active_ && !skinName_.empty())
        SendNewSkin();
}

bool TsSkinManager::IsDefault() const { return DefaultManager == this; }

void TsSkinManager::SetIsDefault(bool Value)
{
    // The role can be taken but not given up: false is ignored while any default manager exists.
    // When there is none, even false goes on and makes this manager the default.
    if (!Value && DefaultManager)
        return;
    // The thread has one dialog hook, the default manager's: it moves along.
    TsSkinManager *previous = DefaultManager;
    DefaultManager = this;
    if (previous && previous != this)
        previous->UnInstallHook();
    // The windows are brought into line with the new default manager's state: its skin when it is
    // active, no skin when it is not.
    if (active_) {
        SendNewSkin();
        RepaintForms();
    } else {
        SendRemoveSkin();
    }
}

void TsSkinManager::SetActive(bool Value)
{
    if (Value == active_)
        return;
    // Stored before anything is sent, so that a window asking during the notice already sees the
    // new state.
    active_ = Value;
    if (!Value) {
        // While the form description is still being read no window is told; the indexes below are
        // reset in either case, and after the notice.
        if (!ComponentState().Contains(csLoading))
            SendRemoveSkin();
        InitConstantIndexes();
    } else {
        // Sets the name it already has in order to load the skin, and so relies on SetSkinName
        // acting on an unchanged name.
        SetSkinName(skinName_);
    }
}

void TsSkinManager::SetCommonSections(TStrings *Value)
{
    commonSections_->Assign(Value);
    for (int i = 0; i < commonSections_->Count(); ++i) {
        const String line = commonSections_->Strings(i);
        // Empty lines and comments that start with a semicolon stay as written. Other lines are
        // replaced in place, so their number and order do not change during the loop.
        if (!line.empty() && line[0] != ';')
            commonSections_->SetStrings(i, CompactCommonLine(line));
    }
    // The skin is loaded again under the same name so that the new sections take effect.
    SetSkinName(skinName_);
}

void TsSkinManager::SetBuiltInSkins(TsStoredSkins *Value) { internalSkins_->Assign(Value); }

void TsSkinManager::SetSkinDirectory(const String &Value)
{
    if (skinDirectory_ == Value)
        return;
    skinDirectory_ = Value;
    // Renewed after skinDirectory_ is stored, so that the full path comes from the new directory.
    // The current skin is not loaded again here.
    skin_.Data.SkinPath = GetFullSkinDirectory();
}

TekSkinInfo TsSkinManager::GetSkinInfo() const
{
    if (!skin_.Data.Active)
        return "N/A";
    // A copy is changed, so the program's own settings stay as they are. With it a version of 5.3
    // reads "5.3" even where the decimal separator is a comma.
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    return FloatToStr(skin_.Data.Version, point);
}

String TsSkinManager::GetVersion() const { return LibraryVersion; }

void TsSkinManager::SetSkinnedPopups(bool Value)
{
    if (Value == skinnedPopups_)
        return;
    skinnedPopups_ = Value;
    // Menus are updated only when the option is switched on, outside the designer and for the
    // default manager; switching it off just stores the value.
    if (!ComponentState().Contains(csDesigning) && Value && SkinableMenus && IsDefault())
        SkinableMenus->UpdateMenus();
}

void TsSkinManager::SetActiveControl(HWND Wnd)
{
    if (Wnd == activeControl_)
        return;
    HWND previous = activeControl_;
    // Stored before the messages go out: SendMessage returns only after the receiver has finished,
    // and a receiver that calls back with the same window then returns at once.
    activeControl_ = Wnd;
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    // The old control is told to leave before the new one is told to enter. The command goes in
    // the high word, so leaving sends 30 << 16, which is 0x1E0000, with an argument of 0.
    if (previous)
        SendMessageA(previous, VornicCmd, MouseLeaveCmd << 16, self);
    if (Wnd)
        SendMessageA(Wnd, VornicCmd, MouseEnterCmd << 16, self);
}

// ===========================================================================
// Published properties
// ===========================================================================

namespace {

const auto skinningRuleNames =
    RegisterEnum<TekSkinningRule>("TekSkinningRule", {"srStdForms", "srStdDialogs", "srThirdParty"});
// The names follow the order of the enumerators, 0 to 3. An enumerator added or moved needs the
// same change here, or values would get the wrong names.
const auto btnEventNames =
    RegisterEnum<TekBtnEvent>("TekBtnEvent", {"beMouseEnter", "beMouseLeave", "beMouseDown", "beMouseUp"});
const auto bevelNames = RegisterEnum<TsControlBevel>(
    "TsControlBevel", {"cbNone", "cbRaisedSoft", "cbLoweredSoft", "cbRaisedHard", "cbLoweredHard"});
const auto imgTypeNames = RegisterEnum<TekImgType>("TekImgType", {"itisaBorder", "itisaTexture", "itisaGlyph"});

// AnimEffects and MenuSupport have no setter, because the manager owns these objects and only
// their own properties can be changed. SkinInfo and Version are worked out when read, so they are
// marked as not stored. The default of Active must agree with the value the constructor sets,
// which is true in both places.
const auto managerClass =
    RegisterClassInfo<TsSkinManager, TComponent>("TsSkinManager")
        .Object("AnimEffects", &TsSkinManager::AnimEffects, nullptr)
        .Bool("IsDefault", &TsSkinManager::IsDefault, &TsSkinManager::SetIsDefault, true)
        .Bool("Active", &TsSkinManager::Active, &TsSkinManager::SetActive, true)
        .Object("CommonSections", &TsSkinManager::CommonSections,
                [](TsSkinManager &M, TStringList *V) { M.SetCommonSections(V); })
        .Int("Saturation", &TsSkinManager::Saturation, &TsSkinManager::SetSaturation, 0)
        .Range(-100, 100)
        .Int("HueOffset", &TsSkinManager::HueOffset, &TsSkinManager::SetHueOffset, 0)
        .Range(-360, 360)
        .Object("InternalSkins", &TsSkinManager::InternalSkins, &TsSkinManager::SetBuiltInSkins)
        .Object("MenuSupport", &TsSkinManager::MenuSupport, nullptr)
        .String("SkinDirectory", &TsSkinManager::SkinDirectory, &TsSkinManager::SetSkinDirectory)
        .String("SkinName", &TsSkinManager::SkinName, &TsSkinManager::SetSkinName)
        .String("SkinInfo", &TsSkinManager::GetSkinInfo, &TsSkinManager::SetSkinInfo)
        .Stored(false)
        .Set("SkinningRules", &TsSkinManager::SkinningRules, &TsSkinManager::SkinningRules,
             TekSkinningRules{srStdForms, srStdDialogs, srThirdParty})
        .String("Version", &TsSkinManager::GetVersion, &TsSkinManager::SetVersion)
        .Stored(false)
        .Bool("SkinnedPopups", &TsSkinManager::SkinnedPopups, &TsSkinManager::SetSkinnedPopups, true)
        .Event("OnAfterChange", &TsSkinManager::OnAfterChange)
        .Event("OnBeforeChange", &TsSkinManager::OnBeforeChange)
        .Event("OnGetMenuExtraLineData", &TsSkinManager::OnGetMenuExtraLineData);

// These four collections add no properties of their own; they are registered by name and base
// class, and their items are described below.
const auto storedSkinsClass = RegisterClassInfo<TsStoredSkins, TCollection>("TsStoredSkins");
const auto imagesClass = RegisterClassInfo<TsSkinImages, TCollection>("TsSkinImages");
const auto generalsClass = RegisterClassInfo<TsSkinGenerals, TCollection>("TsSkinGenerals");
const auto patternsClass = RegisterClassInfo<TsSkinPatterns, TCollection>("TsSkinPatterns");

// The shadow's values are fields inside the Shadow1 member, which a member pointer cannot name
// directly, so small functions read and write them. Their limits come from SkinRead, which keeps
// one set of bounds.
const auto storedSkinClass =
    RegisterClassInfo<TsStoredSkin, TCollectionItem>("TsStoredSkin")
        .String("Name", &TsStoredSkin::Name, &TsStoredSkin::SetName)
        .Object("GeneralData", &TsStoredSkin::GeneralData, &TsStoredSkin::SetGeneralData)
        .Object("Images", &TsStoredSkin::Images, &TsStoredSkin::SetImages)
        .Object("Patterns", &TsStoredSkin::Patterns, &TsStoredSkin::SetPatterns)
        .Object("MasterBitmap", &TsStoredSkin::MasterBitmap, &TsStoredSkin::SetMasterBitmap)
        .Int("Shadow1Color", [](TsStoredSkin &S) { return S.Shadow1.Color; },
             [](TsStoredSkin &S, TColor V) { S.Shadow1.Color = V; })
        .Int("Shadow1Offset", [](TsStoredSkin &S) { return S.Shadow1.Offset; },
             [](TsStoredSkin &S, int V) { S.Shadow1.Offset = V; })
        .Range(SkinRead::Shadow1Offset.Min, SkinRead::Shadow1Offset.Max)
        .Int("Shadow1Blur", [](TsStoredSkin &S) { return S.Shadow1.Blur; },
             [](TsStoredSkin &S, int V) { S.Shadow1.Blur = V; }, -1)
        .Range(SkinRead::Shadow1Blur.Min, SkinRead::Shadow1Blur.Max)
        .Int("Shadow1Transparency", [](TsStoredSkin &S) { return S.Shadow1.Transparency; },
             [](TsStoredSkin &S, int V) { S.Shadow1.Transparency = V; })
        .Range(SkinRead::Shadow1Transparency.Min, SkinRead::Shadow1Transparency.Max)
        .Int("BorderColor", &TsStoredSkin::BorderColor, &TsStoredSkin::BorderColor, 0xFF00FF)
        .Float("Version", &TsStoredSkin::Version, &TsStoredSkin::Version)
        .String("Author", &TsStoredSkin::Author, &TsStoredSkin::Author)
        .String("Description", &TsStoredSkin::Description, &TsStoredSkin::Description)
        // The packed skin, always written (an empty one as a count of 0).
        .Binary("Data", &TsStoredSkin::ReadData, &TsStoredSkin::WriteData)
        .Stored(true);

// Plain fields serve as both getter and setter, while names and the image go through setter
// methods. Counts and widths have ranges starting at 0; the four edges of the rectangle have none.
const auto skinImageClass =
    RegisterClassInfo<TsSkinImage, TCollectionItem>("TsSkinImage")
        .String("SectionName", &TsSkinImage::SectionName, &TsSkinImage::SetClassName)
        .Object("Image", &TsSkinImage::Image, &TsSkinImage::SetImage)
        .String("Name", &TsSkinImage::Name, &TsSkinImage::SetName)
        .String("PropertyName", &TsSkinImage::PropertyName, &TsSkinImage::SetPropertyName)
        .Int("Left", &TsSkinImage::Left, &TsSkinImage::Left)
        .Int("Top", &TsSkinImage::Top, &TsSkinImage::Top)
        .Int("Right", &TsSkinImage::Right, &TsSkinImage::Right)
        .Int("Bottom", &TsSkinImage::Bottom, &TsSkinImage::Bottom)
        .Int("ImageCount", &TsSkinImage::ImageCount, &TsSkinImage::ImageCount)
        .Range(0, MaxImageStates)
        .Int("MaskType", &TsSkinImage::MaskType, &TsSkinImage::MaskType)
        .Range(0, MaxImageStates)
        .Int("BorderWidth", &TsSkinImage::BorderWidth, &TsSkinImage::BorderWidth)
        .Range(0, MaxBitmapDimension)
        .Int("StretchMode", &TsSkinImage::StretchMode, &TsSkinImage::StretchMode)
        .Range(0, 255)
        .Enum("ImgType", &TsSkinImage::ImgType, &TsSkinImage::ImgType)
        .Int("WL", &TsSkinImage::WL, &TsSkinImage::WL)
        .Range(0, MaxBitmapDimension)
        .Int("WR", &TsSkinImage::WR, &TsSkinImage::WR)
        .Range(0, MaxBitmapDimension)
        .Int("WT", &TsSkinImage::WT, &TsSkinImage::WT)
        .Range(0, MaxBitmapDimension)
        .Int("WB", &TsSkinImage::WB, &TsSkinImage::WB)
        .Range(0, MaxBitmapDimension);

// A section property set publishes its section name, one property per
// section property, and its name.
const auto skinGeneralClass = [] {
    using G = TsSkinGeneral;
    auto r = RegisterClassInfo<G, TCollectionItem>("TsSkinGeneral");
    r.String("SectionName", &G::SectionName, &G::SetClassName);
    // The properties come from the table, so a new entry there is published without a change here,
    // provided its member has one of the four types tested below. A member of another type would
    // be passed over silently.
    for (const TsSectionProperty &p : SectionProperties())
        std::visit(
            [&](auto Member) {
                using V = std::remove_reference_t<decltype(std::declval<G &>().*Member)>;
                if constexpr (std::is_same_v<V, bool>)
                    r.Bool(p.Name, Member, Member);
                else if constexpr (std::is_same_v<V, TsControlBevel>)
                    r.Enum(p.Name, Member, Member);
                else if constexpr (std::is_same_v<V, String>)
                    r.String(p.Name, Member, Member);
                else if constexpr (std::is_same_v<V, std::int32_t>) {
                    // With a Min of 0 and a Max of 100 the range becomes -1 to 100, while a Min of
                    // -5 stays -5. A 32-bit member of a kind other than spInteger gets no range.
                    r.Int(p.Name, Member, Member);
                    // A number in its range, or -1, which the itemised form
                    // writes for a key no section gives.
                    if (p.Kind == spInteger)
                        r.Range(std::min(p.Min, -1), p.Max);
                }
            },
            p.Item);
    r.String("Name", &G::Name, &G::SetName);
    return r;
}();

const auto skinPatternClass =
    RegisterClassInfo<TsSkinPattern, TCollectionItem>("TsSkinPattern")
        .String("SectionName", &TsSkinPattern::SectionName, &TsSkinPattern::SetClassName)
        .Object("Image", &TsSkinPattern::Image, &TsSkinPattern::SetImage)
        .String("Name", &TsSkinPattern::Name, &TsSkinPattern::SetName)
        .String("PropertyName", &TsSkinPattern::PropertyName, &TsSkinPattern::SetPropertyName);

// The range of ExtraLineWidth is the one SetExtraLineWidth clamps to, so change both together.
const auto menuSupportClass =
    RegisterClassInfo<TekMenuSupport, TPersistent>("TekMenuSupport")
        .String("IcoLineSkin", &TekMenuSupport::IcoLineSkin, &TekMenuSupport::SetIcoLineSkin)
        .Bool("UseExtraLine", &TekMenuSupport::UseExtraLine, &TekMenuSupport::SetUseExtraLine, false)
        .Int("ExtraLineWidth", &TekMenuSupport::ExtraLineWidth, &TekMenuSupport::SetExtraLineWidth, 32)
        .Range(0, MaxControlExtent)
        .Object("ExtraLineFont", &TekMenuSupport::ExtraLineFont, &TekMenuSupport::SetExtraLineFont);

// The five groups have no setters: TekAnimEffects owns them, and a form description changes only
// the values inside them.
const auto animEffectsClass =
    RegisterClassInfo<TekAnimEffects, TPersistent>("TekAnimEffects")
        .Object("Buttons", &TekAnimEffects::Buttons, nullptr)
        .Object("DialogShow", &TekAnimEffects::DialogShow, nullptr)
        .Object("FormShow", &TekAnimEffects::FormShow, nullptr)
        .Object("PageChange", &TekAnimEffects::PageChange, nullptr)
        .Object("SkinChanging", &TekAnimEffects::SkinChanging, nullptr);

// The default of all four events equals the start-up value of GlobalAnimateEvents, which is what
// the getter reads.
const auto btnEffectsClass =
    RegisterClassInfo<TekBtnEffects, TPersistent>("TekBtnEffects")
        .Set("Events", &TekBtnEffects::Events, &TekBtnEffects::SetEvents,
             TekBtnEvents{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp});

// The base of the four animation kinds. TekFormShow and TekPageChange take its Time default of 0
// as it is.
const auto formAnimationClass =
    RegisterClassInfo<TekFormAnimation, TPersistent>("TekFormAnimation")
        .Bool("Active", &TekFormAnimation::Active, &TekFormAnimation::SetActive, true)
        .Int("Time", &TekFormAnimation::Time, &TekFormAnimation::SetTime, 0)
        .Range(0, MaxAnimationTime);
const auto formShowClass = RegisterClassInfo<TekFormShow, TekFormAnimation>("TekFormShow");
const auto pageChangeClass = RegisterClassInfo<TekPageChange, TekFormAnimation>("TekPageChange");
// Time is registered again to give it a default of 100 in place of the base's 0. The range has to
// be repeated, as it belongs to the property named just before it.
const auto dialogShowClass =
    RegisterClassInfo<TekDialogShow, TekFormAnimation>("TekDialogShow")
        .Int("Time", &TekDialogShow::Time, &TekDialogShow::SetTime, 100)
        .Range(0, MaxAnimationTime);
const auto skinChangingClass =
    RegisterClassInfo<TekSkinChanging, TekFormAnimation>("TekSkinChanging")
        .Int("Time", &TekSkinChanging::Time, &TekSkinChanging::SetTime, 100)
        .Range(0, MaxAnimationTime);

} // namespace
