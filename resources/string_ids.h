// Ids of the built-in texts (resources/strings_en.rc), for GetText and language files. Key names
// (KeyNameBase + virtual-key code) and the hotkey field's modifier and menu texts are computed
// from their bases. Plain constants only, so portable code can use them too.
#pragma once

namespace StringId {

// Main window: image format names, preview texts, buttons, capture modes, the menus.
constexpr unsigned FormatBmp = 20062;
// A new id also has to be entered by hand in the All array at the end. An id left out there still
// compiles, and the checks that walk the table simply never see it.
constexpr unsigned FormatJpeg = 20063;
constexpr unsigned FormatPng = 20064;
constexpr unsigned FormatGif = 20065;
constexpr unsigned FormatTiff = 20066;
constexpr unsigned PreviewEmpty = 20090;
constexpr unsigned PreviewGenerating = 20091;
// The texts of the main window's buttons and effect boxes don't follow the "control id + 20000"
// rule of the other dialogs. Their offset is 19140: IDC_NEW_SNAPSHOT 1000 gives 20140, and
// IDC_EFFECT_RESIZE 1015 gives EffectResize 20155.
constexpr unsigned NewSnapshot = 20140;
// Only the text of the button. Its click arrives as the control id IDC_SAVE (1001), which the
// commands name SaveAsButton, so this value never stands for the command.
constexpr unsigned SaveButton = 20141;
// The same name exists in CommandId with another value: here 20142 is the text, there IDC_CLOSE
// (1002) is the command. Qualify the name with its namespace, since both are plain unsigned and a
// mix-up compiles.
constexpr unsigned CloseButton = 20142;
// The six effect texts keep the order of the control ids 1010 to 1015, which CommandId treats as
// one range from EffectFirst to EffectLast. An effect inserted in the middle has to move in both
// lists.
constexpr unsigned EffectShadow = 20150;
constexpr unsigned EffectReflection = 20151;
constexpr unsigned EffectContour = 20152;
constexpr unsigned EffectRotate = 20153;
constexpr unsigned EffectWatermark = 20154;
constexpr unsigned EffectResize = 20155;
// The five modes run in the same order here, in the mode icons (201 to 205), in the capture menu
// (20521 to 20525) and in the tray menu (20931 to 20935). Window, for example, is 20223, icon 203,
// 20523 and 20933. Reordering one of them breaks the match with the others.
constexpr unsigned ModeFullScreen = 20221;
constexpr unsigned ModeApplication = 20222;
constexpr unsigned ModeWindow = 20223;
constexpr unsigned ModeObject = 20224;
constexpr unsigned ModeRegion = 20225;
// Heading of a submenu, so CommandId has no entry for it. The items below it are different:
// CommandId takes its values from them, and renumbering a text renumbers its command too.
constexpr unsigned MenuFile = 20300;
constexpr unsigned MenuNewSnapshot = 20301;
constexpr unsigned MenuOpenImage = 20302;
constexpr unsigned MenuSave = 20303;
constexpr unsigned MenuSaveAs = 20304;
constexpr unsigned MenuSaveThumbnailAs = 20305;
constexpr unsigned MenuPrint = 20306;
constexpr unsigned MenuPageSetup = 20307;
// The next number, 20309, is not free although no text uses it: it is the command PrintNow, which
// has no menu item. A menu text given that id would trigger printing.
constexpr unsigned MenuExit = 20308;
// A text only, with no command made from it. It still lies between the commands PrintNow (20309)
// and OpenFileLocation (20320), so new File menu items need an id that is unused in both headers.
constexpr unsigned PrintDocumentName = 20310;
constexpr unsigned MenuEdit = 20350;
constexpr unsigned MenuCopy = 20351;
constexpr unsigned MenuCopyThumbnail = 20352;
constexpr unsigned MenuPaste = 20353;
// CopyFullPath is the literal command 20370 in this same block and has no menu text of its own, so
// avoid that number when adding Edit items.
constexpr unsigned MenuClearImage = 20354;
constexpr unsigned MenuOptions = 20400;
constexpr unsigned MenuAutoSave = 20401;
constexpr unsigned MenuAutoCopy = 20402;
constexpr unsigned MenuSettings = 20403;
constexpr unsigned MenuCaptureOptions = 20440;
// These three switches are also reachable from the options tool bar, whose buttons send 20701 to
// 20703 instead. The settings page has texts of its own for them, such as CaptureIncludeCursor
// (22153), so a wording change here does not reach that page.
constexpr unsigned MenuIncludeCursor = 20441;
constexpr unsigned MenuClearBackground = 20442;
constexpr unsigned MenuDelayedCapture = 20443;
// The numbers 20511 to 20515, between this heading and its items, are taken by the digit keys 1 to
// 5, computed as SelectModeFirst + CaptureMode.
constexpr unsigned MenuCapture = 20500;
// First of a computed range: mode 0 is full screen and mode 3 gives 20521 + 3 = 20524,
// MenuCaptureObject. The five ids must stay consecutive and in mode order, or a menu item starts
// the wrong kind of capture.
constexpr unsigned MenuCaptureFullScreen = 20521;
constexpr unsigned MenuCaptureApplication = 20522;
constexpr unsigned MenuCaptureWindow = 20523;
constexpr unsigned MenuCaptureObject = 20524;
// CommandId::CaptureLast is this value, so a sixth mode needs CaptureLast moved to the new id as
// well as a free number after 20525.
constexpr unsigned MenuCaptureRegion = 20525;
constexpr unsigned MenuHelp = 20550;
constexpr unsigned MenuHelpTopics = 20551;
constexpr unsigned MenuHomePage = 20552;
constexpr unsigned MenuSupportForums = 20553;
constexpr unsigned MenuCheckForUpdates = 20554;
constexpr unsigned MenuAbout = 20555;
constexpr unsigned MenuTools = 20600;
// External tools take the commands from 20602 upwards, directly after this one. Tool 10, the last,
// is 20612, so no text that becomes a menu command may use 20602 to 20612.
constexpr unsigned MenuCustomizeTools = 20601;
// Placed above the range of the external tool commands, so the text id cannot be mistaken for a
// tool's command.
constexpr unsigned ToolSaveToDesktop = 20650;
constexpr unsigned ToolEditInPaint = 20651;
constexpr unsigned TrayHideVistrel = 20900;
constexpr unsigned TrayShowVistrel = 20901;
// Separate from MenuSettings (20403): the tray item has its own text and its own command id, and
// code that handles one does not receive the other.
constexpr unsigned TraySettings = 20903;
constexpr unsigned TrayExit = 20904;
// Base of the tray's capture commands, TrayCaptureFirst. The items up to 20935 must stay in the
// order of the capture modes, as in the main menu: 20931 + 4 is the region capture.
constexpr unsigned TrayCaptureFullScreen = 20931;
constexpr unsigned TrayCaptureApplication = 20932;
constexpr unsigned TrayCaptureWindow = 20933;
constexpr unsigned TrayCaptureObject = 20934;
constexpr unsigned TrayCaptureRegion = 20935;
// The preview menu's ids differ from those of the main menu even where the action is the same:
// Copy is 20992 here and 20351 there. A command handler has to map both to the same action.
constexpr unsigned PreviewMenuSave = 20990;
constexpr unsigned PreviewMenuSaveFile = 20991;
constexpr unsigned PreviewMenuCopy = 20992;
constexpr unsigned PreviewMenuCopyFullPath = 20993;
constexpr unsigned PreviewMenuOpenFileLocation = 20994;

// Lists and folder prompts of the settings pages.
constexpr unsigned WatermarkPlacementTopLeft = 21590;
// The nine placements run row by row, three to a row, so an id is 21590 + 3 * row + column. Bottom
// centre is row 2, column 1: 21590 + 6 + 1 = 21597.
constexpr unsigned WatermarkPlacementTopCenter = 21591;
constexpr unsigned WatermarkPlacementTopRight = 21592;
constexpr unsigned WatermarkPlacementCenterLeft = 21593;
constexpr unsigned WatermarkPlacementCentered = 21594;
constexpr unsigned WatermarkPlacementCenterRight = 21595;
constexpr unsigned WatermarkPlacementBottomLeft = 21596;
constexpr unsigned WatermarkPlacementBottomCenter = 21597;
constexpr unsigned WatermarkPlacementBottomRight = 21598;
constexpr unsigned SelectSaveFolder = 21699;

// Settings dialog and its pages (dialog control texts are control id + 20000).
constexpr unsigned SettingsTitle = 22000;
// The rule gives IDC_SETTINGS_OK 2001 + 20000 = 22001. If a control id changes, its text id must
// follow, because nothing in these headers ties the two together at compile time.
constexpr unsigned SettingsOk = 22001;
constexpr unsigned SettingsCancel = 22002;
constexpr unsigned SettingsApply = 22003;
// The page names are not control texts. They follow the order of the page templates with an offset
// of 21910: IDD_PAGE_GENERAL 140 gives 22050 and IDD_PAGE_HOTKEYS 150 gives 22060.
constexpr unsigned PageGeneral = 22050;
constexpr unsigned PageCapture = 22051;
constexpr unsigned PageEffects = 22052;
constexpr unsigned PageShadow = 22053;
constexpr unsigned PageReflection = 22054;
constexpr unsigned PageContour = 22055;
constexpr unsigned PageRotate = 22056;
constexpr unsigned PageWatermark = 22057;
constexpr unsigned PageResize = 22058;
constexpr unsigned PageSaving = 22059;
constexpr unsigned PageHotkeys = 22060;
constexpr unsigned GeneralLanguageGroup = 22100;
constexpr unsigned GeneralFindTranslations = 22101;
constexpr unsigned GeneralAutostart = 22102;
constexpr unsigned GeneralCheckForUpdates = 22103;
constexpr unsigned GeneralAlwaysOnTop = 22104;
constexpr unsigned GeneralRememberWindow = 22105;
constexpr unsigned GeneralMinimizeToTray = 22106;
constexpr unsigned GeneralTrayIcon = 22107;
constexpr unsigned GeneralPromptToSave = 22108;
constexpr unsigned GeneralLeftClickAction = 22110;
constexpr unsigned GeneralDoubleClickAction = 22111;
constexpr unsigned ActionNone = 22140;
constexpr unsigned ActionSaveImage = 22141;
constexpr unsigned ActionSaveImageAs = 22142;
constexpr unsigned ActionCopyToClipboard = 22143;
constexpr unsigned ActionOpenFileLocation = 22144;
constexpr unsigned ActionOpenSettings = 22145;
constexpr unsigned CaptureAtStart = 22151;
constexpr unsigned CaptureStartMode = 22152;
constexpr unsigned CaptureIncludeCursor = 22153;
constexpr unsigned CaptureClearBackground = 22154;
constexpr unsigned CapturePlaySound = 22155;
constexpr unsigned CaptureSettingsGroup = 22160;
constexpr unsigned CaptureDetectAutomatically = 22161;
constexpr unsigned CaptureUseCaptureSettings = 22162;
constexpr unsigned CaptureAdvancedSettings = 22163;
constexpr unsigned CaptureDelayed = 22164;
constexpr unsigned CaptureDelaySeconds = 22165;
constexpr unsigned CaptureDisplayCountdown = 22166;
constexpr unsigned EffectsGroup = 22200;
constexpr unsigned EffectsEnableOnStartup = 22201;
constexpr unsigned EffectsRememberLastUsed = 22202;
constexpr unsigned EffectsBackgroundGroup = 22210;
constexpr unsigned EffectsBackgroundExplanation = 22211;
constexpr unsigned ShadowGroup = 22250;
constexpr unsigned ReflectionGroup = 22300;
constexpr unsigned ReflectionRelativeSize = 22301;
constexpr unsigned ReflectionFixedSize = 22302;
constexpr unsigned ContourGroup = 22350;
constexpr unsigned RotateGroup = 22400;
constexpr unsigned WatermarkGroup = 22450;
constexpr unsigned WatermarkImage = 22451;
constexpr unsigned WatermarkText = 22452;
constexpr unsigned WatermarkBrowse = 22453;
constexpr unsigned WatermarkFont = 22454;
constexpr unsigned ResizeGroup = 22500;
constexpr unsigned ResizeAdjustToScale = 22501;
constexpr unsigned ResizeFitImageSize = 22502;
constexpr unsigned ResizeConstrainProportions = 22509;
// Here the rule can be checked against the page's header: IDC_SAVING_AUTO_COPY 2550 gives 22550.
// The entry fields and the format list, 2596 to 2599, have no text in this table.
constexpr unsigned SavingAutoCopy = 22550;
constexpr unsigned SavingAutoSave = 22551;
constexpr unsigned SavingNoSavePrompt = 22552;
constexpr unsigned SavingStayMinimized = 22553;
constexpr unsigned SavingOptionsGroup = 22560;
// Text of the label beside the folder field: it belongs to IDC_SAVING_FOLDER_LABEL (2561), not to
// the field IDC_SAVING_FOLDER (2599).
constexpr unsigned SavingDefaultFolder = 22561;
constexpr unsigned SavingBrowse = 22562;
constexpr unsigned SavingFileName = 22563;
constexpr unsigned SavingImageFormat = 22564;
constexpr unsigned SavingImageOptions = 22565;
constexpr unsigned SavingRunAfterSave = 22566;
constexpr unsigned HotkeysGroup = 22600;
// Belongs to the label IDC_HOTKEYS_CURRENT_MODE_LABEL (2601), despite the different name. The
// field beside it counts down instead: 2650 - (2601 - 2600) = 2649.
constexpr unsigned HotkeyNewSnapshot = 22601;
constexpr unsigned HotkeyFullScreen = 22602;
constexpr unsigned HotkeyApplication = 22603;
constexpr unsigned HotkeyWindow = 22604;
constexpr unsigned HotkeyObject = 22605;
constexpr unsigned HotkeyRegion = 22606;
constexpr unsigned HotkeysWarnIfUsed = 22611;
constexpr unsigned HotkeysDisableGlobal = 22612;

// Advanced capture settings dialog.
constexpr unsigned AdvancedCaptureTitle = 23200;
constexpr unsigned AdvancedCaptureOk = 23201;
constexpr unsigned AdvancedCaptureCancel = 23202;
constexpr unsigned AdvancedCaptureTemplate = 23203;
constexpr unsigned AdvancedCaptureWindowSizeGroup = 23210;
constexpr unsigned AdvancedCaptureExplanation = 23211;
constexpr unsigned AdvancedCaptureFixSize = 23212;
constexpr unsigned AdvancedCaptureWindows = 23213;
// The sides run top, left, right, bottom, which is not the left, top, right, bottom order of a
// Windows RECT, so an index into one cannot be used for the other.
constexpr unsigned AdvancedCaptureWindowTop = 23214;
constexpr unsigned AdvancedCaptureWindowLeft = 23215;
constexpr unsigned AdvancedCaptureWindowRight = 23216;
constexpr unsigned AdvancedCaptureWindowBottom = 23217;
constexpr unsigned AdvancedCaptureDialogs = 23218;
// Repeats the four window sides in the same order, five ids higher: 23214 + 5 = 23219 for the top,
// 23217 + 5 = 23222 for the bottom.
constexpr unsigned AdvancedCaptureDialogTop = 23219;
constexpr unsigned AdvancedCaptureDialogLeft = 23220;
constexpr unsigned AdvancedCaptureDialogRight = 23221;
constexpr unsigned AdvancedCaptureDialogBottom = 23222;
constexpr unsigned AdvancedCaptureWindowShapeGroup = 23230;
constexpr unsigned AdvancedCaptureEllipseExplanation = 23231;
constexpr unsigned AdvancedCaptureEllipseWidth = 23232;
constexpr unsigned AdvancedCaptureEllipseHeight = 23233;
constexpr unsigned ShapeAutoDetect = 23280;
constexpr unsigned ShapeRectangular = 23281;
constexpr unsigned ShapeRoundedCorners = 23282;
constexpr unsigned ShapeRoundedCornersOnTop = 23283;
constexpr unsigned TemplateCustom = 23290;
// The numbers 23600 to 23609 and 23700 to 23702 are partly used by the Image Options and Save As
// texts. Those are macros in their own headers and are absent from All, so a walk over All does
// not find a clash with them.
constexpr unsigned TemplateDefault = 23291;

// Region and object selection: helper windows and context menus.
constexpr unsigned RegionHintText = 24001;
// Text of the caption IDC_HINT_POSITION (4002). The changing values have separate controls, 4094
// to 4097, and no text id.
constexpr unsigned RegionHintPosition = 24002;
constexpr unsigned RegionHintX = 24003;
constexpr unsigned RegionHintY = 24004;
constexpr unsigned RegionHintSize = 24005;
constexpr unsigned RegionHintWidth = 24006;
constexpr unsigned RegionHintHeight = 24007;
// Menu items carry the ids of their texts, so these values are also the commands the region menu
// sends. They are not derived from a control id.
constexpr unsigned RegionMenuRectangle = 24100;
constexpr unsigned RegionMenuRoundRectangle = 24101;
constexpr unsigned RegionMenuEllipse = 24102;
constexpr unsigned RegionMenuAbortSelection = 24103;
constexpr unsigned RegionMenuCancelCapture = 24104;
constexpr unsigned RegionMenuDismiss = 24105;
constexpr unsigned RegionMenuFixedSize = 24106;
constexpr unsigned RegionMenuStorePosition = 24107;
constexpr unsigned ObjectInfoText = 24201;
// Label texts again follow the rule, 4202 + 20000 here. The controls for the values themselves,
// such as IDC_INFO_TITLE (4296), have no entry.
constexpr unsigned ObjectInfoTitle = 24202;
constexpr unsigned ObjectInfoClass = 24203;
constexpr unsigned ObjectInfoProcess = 24204;
constexpr unsigned ObjectMenuSelectObject = 24300;
constexpr unsigned ObjectMenuInvertSelection = 24301;
// The region menu has its own id for the entry of the same name (24103), so each selection window
// handles its own set of commands.
constexpr unsigned ObjectMenuAbortSelection = 24302;
constexpr unsigned ObjectMenuButtonsAndControls = 24303;
constexpr unsigned ObjectMenuApplicationWindows = 24304;
constexpr unsigned ObjectMenuCancelCapture = 24305;
constexpr unsigned ObjectMenuDismiss = 24306;

// About box.
constexpr unsigned AboutTitle = 28400;
constexpr unsigned AboutOk = 28401;
// The link's control id is 8403, which gives 28403. The menu command (20554) and the settings
// check box (22103) have texts of their own, so all three need changing when the wording does.
constexpr unsigned AboutCheckForUpdates = 28403;

// Questions and messages.
constexpr unsigned SaveChangesQuestion = 31905;
constexpr unsigned ErrorCaption = 32000;
constexpr unsigned ErrorInitializeFailed = 32040;
constexpr unsigned ErrorLoadLanguageFile = 32041;
constexpr unsigned ErrorLoadImageFile = 32042;
constexpr unsigned ErrorSaveImageFile = 32043;
// The following number, 32045, is already used by IDS_RUN_COMMAND_FAILED in save_as_ids.h. The
// next error text has to skip it.
constexpr unsigned ErrorInvalidDirectory = 32044;
constexpr unsigned HotkeyConflictTitle = 32400;
// Offset 25400 applies in this dialog, not 20000: IDC_HOTKEY_CONFLICT_OK 7001 gives 32401 and the
// "don't show" box 7003 gives 32403.
constexpr unsigned HotkeyConflictOk = 32401;
constexpr unsigned HotkeyConflictText = 32402;
constexpr unsigned HotkeyConflictDontShowAgain = 32403;
// Column headings of the conflict list, which are not controls, so the dialog's offset does not
// apply to them.
constexpr unsigned HotkeyConflictColumnHotkey = 32490;
constexpr unsigned HotkeyConflictColumnDescription = 32491;
constexpr unsigned UpdateCaption = 32500;
constexpr unsigned UpdateAvailable = 32501;
constexpr unsigned UpdateUpToDate = 32502;

// Computed ranges: KeyNameBase + virtual-key code (0..255); ModifierTextBase + 0 "None",
// + 1..4 "Win + ", "Ctrl + ", "Alt + ", "Shift + " (the display order), + 20..26 the hotkey
// field's menu texts Multimedia, Standard, Functionality, Win, Ctrl, Alt, Shift.
constexpr unsigned KeyNameBase = 34000;
// "Ctrl + " is 33800 + 2 = 33802, while the menu text Ctrl is 33800 + 24 = 33824. The offsets are
// positions in the display order, not the MOD_ flags of RegisterHotKey, where Alt is 1 and Win is
// 8. The key names start at 34000 and end at 34255 (F1, code 112, is 34112); these values exceed a
// signed 16-bit integer, so keep ids unsigned.
constexpr unsigned ModifierTextBase = 33800;

// Every named id above (not the computed ranges), for checks that walk the whole table.
inline constexpr unsigned All[] = {
    FormatBmp, FormatJpeg, FormatPng, FormatGif, FormatTiff, PreviewEmpty, PreviewGenerating,
    NewSnapshot, SaveButton, CloseButton, EffectShadow, EffectReflection, EffectContour,
    EffectRotate, EffectWatermark, EffectResize, ModeFullScreen, ModeApplication, ModeWindow,
    ModeObject, ModeRegion, MenuFile, MenuNewSnapshot, MenuOpenImage, MenuSave, MenuSaveAs,
    MenuSaveThumbnailAs, MenuPrint, MenuPageSetup, MenuExit, PrintDocumentName, MenuEdit, MenuCopy, MenuCopyThumbnail,
    MenuPaste, MenuClearImage, MenuOptions, MenuAutoSave, MenuAutoCopy, MenuSettings,
    MenuCaptureOptions, MenuIncludeCursor, MenuClearBackground, MenuDelayedCapture, MenuCapture,
    MenuCaptureFullScreen, MenuCaptureApplication, MenuCaptureWindow, MenuCaptureObject,
    MenuCaptureRegion, MenuHelp, MenuHelpTopics, MenuHomePage, MenuSupportForums,
    MenuCheckForUpdates, MenuAbout, MenuTools, MenuCustomizeTools, ToolSaveToDesktop,
    ToolEditInPaint, TrayHideVistrel, TrayShowVistrel, TraySettings, TrayExit,
    TrayCaptureFullScreen, TrayCaptureApplication, TrayCaptureWindow, TrayCaptureObject,
    TrayCaptureRegion, PreviewMenuSave, PreviewMenuSaveFile, PreviewMenuCopy,
    PreviewMenuCopyFullPath, PreviewMenuOpenFileLocation, WatermarkPlacementTopLeft,
    WatermarkPlacementTopCenter, WatermarkPlacementTopRight, WatermarkPlacementCenterLeft,
    WatermarkPlacementCentered, WatermarkPlacementCenterRight, WatermarkPlacementBottomLeft,
    WatermarkPlacementBottomCenter, WatermarkPlacementBottomRight, SelectSaveFolder, SettingsTitle,
    SettingsOk, SettingsCancel, SettingsApply, PageGeneral, PageCapture, PageEffects, PageShadow,
    PageReflection, PageContour, PageRotate, PageWatermark, PageResize, PageSaving, PageHotkeys,
    GeneralLanguageGroup, GeneralFindTranslations, GeneralAutostart, GeneralCheckForUpdates,
    GeneralAlwaysOnTop, GeneralRememberWindow, GeneralMinimizeToTray, GeneralTrayIcon,
    GeneralPromptToSave, GeneralLeftClickAction, GeneralDoubleClickAction, ActionNone,
    ActionSaveImage, ActionSaveImageAs, ActionCopyToClipboard, ActionOpenFileLocation,
    ActionOpenSettings, CaptureAtStart, CaptureStartMode, CaptureIncludeCursor,
    CaptureClearBackground, CapturePlaySound, CaptureSettingsGroup, CaptureDetectAutomatically,
    CaptureUseCaptureSettings, CaptureAdvancedSettings, CaptureDelayed, CaptureDelaySeconds,
    CaptureDisplayCountdown, EffectsGroup, EffectsEnableOnStartup, EffectsRememberLastUsed,
    EffectsBackgroundGroup, EffectsBackgroundExplanation, ShadowGroup, ReflectionGroup,
    ReflectionRelativeSize, ReflectionFixedSize, ContourGroup, RotateGroup, WatermarkGroup,
    WatermarkImage, WatermarkText, WatermarkBrowse, WatermarkFont, ResizeGroup, ResizeAdjustToScale,
    ResizeFitImageSize, ResizeConstrainProportions, SavingAutoCopy, SavingAutoSave,
    SavingNoSavePrompt, SavingStayMinimized, SavingOptionsGroup, SavingDefaultFolder, SavingBrowse,
    SavingFileName, SavingImageFormat, SavingImageOptions, SavingRunAfterSave, HotkeysGroup,
    HotkeyNewSnapshot, HotkeyFullScreen, HotkeyApplication, HotkeyWindow, HotkeyObject,
    HotkeyRegion, HotkeysWarnIfUsed, HotkeysDisableGlobal, AdvancedCaptureTitle, AdvancedCaptureOk,
    AdvancedCaptureCancel, AdvancedCaptureTemplate, AdvancedCaptureWindowSizeGroup,
    AdvancedCaptureExplanation, AdvancedCaptureFixSize, AdvancedCaptureWindows,
    AdvancedCaptureWindowTop, AdvancedCaptureWindowLeft, AdvancedCaptureWindowRight,
    AdvancedCaptureWindowBottom, AdvancedCaptureDialogs, AdvancedCaptureDialogTop,
    AdvancedCaptureDialogLeft, AdvancedCaptureDialogRight, AdvancedCaptureDialogBottom,
    AdvancedCaptureWindowShapeGroup, AdvancedCaptureEllipseExplanation, AdvancedCaptureEllipseWidth,
    AdvancedCaptureEllipseHeight, ShapeAutoDetect, ShapeRectangular, ShapeRoundedCorners,
    ShapeRoundedCornersOnTop, TemplateCustom, TemplateDefault, RegionHintText, RegionHintPosition,
    RegionHintX, RegionHintY, RegionHintSize, RegionHintWidth, RegionHintHeight,
    RegionMenuRectangle, RegionMenuRoundRectangle, RegionMenuEllipse, RegionMenuAbortSelection,
    RegionMenuCancelCapture, RegionMenuDismiss, RegionMenuFixedSize, RegionMenuStorePosition,
    ObjectInfoText, ObjectInfoTitle, ObjectInfoClass, ObjectInfoProcess, ObjectMenuSelectObject,
    ObjectMenuInvertSelection, ObjectMenuAbortSelection, ObjectMenuButtonsAndControls,
    ObjectMenuApplicationWindows, ObjectMenuCancelCapture, ObjectMenuDismiss, AboutTitle, AboutOk,
    AboutCheckForUpdates, SaveChangesQuestion, ErrorCaption, ErrorInitializeFailed,
    ErrorLoadLanguageFile, ErrorLoadImageFile, ErrorSaveImageFile, ErrorInvalidDirectory,
    HotkeyConflictTitle, HotkeyConflictOk, HotkeyConflictText, HotkeyConflictDontShowAgain,
    HotkeyConflictColumnHotkey, HotkeyConflictColumnDescription, UpdateCaption, UpdateAvailable,
    UpdateUpToDate,
};

}  // namespace StringId
