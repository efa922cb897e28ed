// The key recorder as a user drives it: key events go through the hook's rules and then
// through the notices, as in the field, and the value and its text are checked after each
// sequence.
#include "controls/hotkey_field.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The built-in texts the cases need (the program looks them up in its string table).
std::wstring LookUp(unsigned id) {
    // Key names sit at 34000 plus the key code: Print Screen is key 44, so its text is 34044. An
    // id missing from the table comes back as "#" and its number, so a wrong lookup can be read
    // straight from the failed comparison.
    static const std::map<unsigned, std::wstring> kTexts = {
        {33800, L"None"},         {33801, L"Win + "},  {33802, L"Ctrl + "}, {33803, L"Alt + "},
        {33804, L"Shift + "},     {34009, L"Tab"},     {34044, L"Print Screen"},
        {34046, L"Delete"},       {34065, L"A"},       {34112, L"F1"},      {34164, L"Left Alt"},
    };
    const auto found = kTexts.find(id);
    return found != kTexts.end() ? found->second : L"#" + std::to_wstring(id);
}

// The codes 16 to 18 name a modifier without its side, while 160 and 163 name one particular key.
// The cases use both kinds because either must end up as the same modifier.
constexpr uint32_t kShift = 16, kCtrl = 17, kAlt = 18, kLeftWin = 91, kLeftShift = 160, kRightCtrl = 163;
constexpr uint32_t kTab = 9, kEnter = 13, kPrint = 44, kDelete = 46, kA = 0x41, kF1 = 112;

struct KeyEvent {
    uint32_t key;
    bool release;
};
KeyEvent Down(uint32_t key) { return {key, false}; }
KeyEvent Up(uint32_t key) { return {key, true}; }

// A keyboard and a field: the physical modifier state follows the events, the hook decides,
// the field applies the notices it gets.
struct Recorder {
    HotkeyFieldState state;
    // The modifiers held before the event being handled, since Press brings them up to date only
    // as its last step.
    ModifiersDown down;
    std::vector<HookAction> actions;

    // Classifies the event against the modifiers already down, applies the resulting notice to the
    // field and only then records the event's own effect on the modifiers. With Alt then Tab, Alt
    // is judged with nothing held, and Tab is then judged with Alt down, which gives
    // ClearAndPassOn.
    void Press(const KeyEvent& event) {
        const HookAction action = ClassifyHookEvent(event.key, event.release, down);
        actions.push_back(action);
        if (action == HookAction::ClearAndPassOn) ApplyClearNotice(state);
        // Swallowing concerns only who else sees the key, so both notifying actions reach the
        // field alike. A plain PassOn reaches neither branch, which is why Tab or Enter alone
        // leaves the value as it was.
        if (action == HookAction::NotifyAndPassOn || action == HookAction::NotifyAndSwallow) {
            ApplyKeyNotice(state, event.key, event.release);
        }
        const bool isDown = !event.release;
        // There is one flag for each modifier, not for each side, so releasing either key of a
        // pair clears it. Keys that are no modifier fall to the default and change nothing here.
        switch (ModifierBitOfKey(event.key)) {
            case HotkeyModifier::Alt: down.alt = isDown; break;
            case HotkeyModifier::Ctrl: down.ctrl = isDown; break;
            case HotkeyModifier::Shift: down.shift = isDown; break;
            case HotkeyModifier::Win: down.win = isDown; break;
            default: break;
        }
    }
};

// One row of key events with the expected result. A value holds the key in its low byte and the
// modifiers in the byte above: Alt 1, Ctrl 2, Shift 4, Win 8. Ctrl + Shift + F1 is therefore
// 0x0600 + 0x70 = 0x0670.
struct SequenceCase {
    const char* name;
    uint32_t start;  // the value the field was set to
    std::vector<KeyEvent> events;
    // Applied after the last event, for rows whose modifiers are still down at the end and whose
    // releases the field does not get.
    bool loseFocus;
    uint32_t value;
    const wchar_t* text;
};

// The order of the releases decides the result: with Ctrl and Print Screen, letting Print Screen
// go first keeps 0x022C, while letting Ctrl go first leaves 0x002C. Rows with a start value other
// than 0 show whether the old value is replaced, cleared or kept.
const SequenceCase kSequences[] = {
    {"Ctrl held, Print Screen pressed and released, Ctrl released", 0,
     {Down(kCtrl), Down(kPrint), Up(kPrint), Up(kCtrl)}, false, 0x022C, L"Ctrl + Print Screen"},
    {"Ctrl released while Print Screen is still down", 0,
     {Down(kCtrl), Down(kPrint), Up(kCtrl), Up(kPrint)}, false, 0x002C, L"Print Screen"},
    {"Ctrl and Alt with Print Screen", 0,
     {Down(kCtrl), Down(kAlt), Down(kPrint), Up(kPrint), Up(kAlt), Up(kCtrl)}, false, 0x032C,
     L"Ctrl + Alt + Print Screen"},
    {"Win with A", 0, {Down(kLeftWin), Down(kA), Up(kA), Up(kLeftWin)}, false, 0x0841, L"Win + A"},
    {"left and right keys count as their modifier", 0,
     {Down(kLeftShift), Down(kRightCtrl), Down(kF1), Up(kF1), Up(kRightCtrl), Up(kLeftShift)}, false, 0x0670,
     L"Ctrl + Shift + F1"},
    {"Print Screen alone", 0x0841, {Down(kPrint), Up(kPrint)}, false, 0x002C, L"Print Screen"},
    {"Shift held, then the field loses the focus", 0, {Down(kShift)}, true, 0, L"None"},
    {"Shift pressed and released gives nothing", 0, {Down(kShift), Up(kShift)}, false, 0, L"None"},
    {"Alt+Tab clears the field", 0x032C, {Down(kAlt), Down(kTab), Up(kTab), Up(kAlt)}, false, 0, L"None"},
    {"Ctrl+Alt+Delete clears the field", 0x002C, {Down(kCtrl), Down(kAlt), Down(kDelete)}, true, 0, L"None"},
    {"a new modifier press discards a finished combination", 0x022C, {Down(kShift), Down(kA), Up(kA), Up(kShift)},
     false, 0x0441, L"Shift + A"},
    {"a modifier let go before the key is no part of it", 0,
     {Down(kCtrl), Down(kShift), Up(kShift), Down(kA), Up(kA), Up(kCtrl)}, false, 0x0241, L"Ctrl + A"},
    {"a key pressed after the combination's modifiers were let go stands alone", 0,
     {Down(kCtrl), Down(kA), Up(kA), Up(kCtrl), Down(kF1), Up(kF1)}, false, 0x0070, L"F1"},
    {"a second key while the modifier is still held keeps it", 0,
     {Down(kCtrl), Down(kA), Up(kA), Down(kF1), Up(kF1), Up(kCtrl)}, false, 0x0270, L"Ctrl + F1"},
    {"Tab alone moves the focus and leaves the value", 0x002C, {Down(kTab), Up(kTab)}, false, 0x002C, L"Print Screen"},
    {"Enter alone leaves the value", 0x032C, {Down(kEnter), Up(kEnter)}, false, 0x032C, L"Ctrl + Alt + Print Screen"},
};

TEST(HotkeyField, KeySequencesGiveTheirValueAndText) {
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each row keeps held modifiers and the previous value from leaking
        // into the next one.
        Recorder recorder;
        recorder.state = StateFromHotkeyValue(c.start);
        for (const KeyEvent& event : c.events) recorder.Press(event);
        if (c.loseFocus) ApplyFocusLost(recorder.state);
        const uint32_t value = HotkeyValueOf(recorder.state);
        EXPECT_EQ(c.value, value) << "expected 0x" << std::hex << c.value << ", got 0x" << value;
        // The text follows a fixed order of modifiers, not the order of the presses: the row that
        // presses Shift before Ctrl still reads "Ctrl + Shift + F1".
        EXPECT_EQ(std::wstring(c.text), HotkeyText(value, LookUp));
    }
}

TEST(HotkeyField, HookPassesSwallowsOrClearsAsTheKeysSay) {
    struct HookCase {
        const char* name;
        uint32_t key;
        bool release;
        // Filled by position in the rows below, as alt, ctrl, shift, win. Reordering the members
        // of ModifiersDown would change what these rows mean without a compile error.
        ModifiersDown down;
        HookAction action;
    };
    // The clearing combinations match exactly: Ctrl+Alt+Delete clears, but with Shift added it is
    // recorded and swallowed, just as Ctrl+Alt+Tab is where Alt+Tab clears. Print Screen is
    // swallowed on its press and passed on at its release.
    const HookCase cases[] = {
        {"Tab", kTab, false, {}, HookAction::PassOn},
        {"Shift+Tab", kTab, false, {false, false, true, false}, HookAction::PassOn},
        {"Ctrl+Tab", kTab, false, {false, true, false, false}, HookAction::PassOn},
        {"Win+Tab", kTab, false, {false, false, false, true}, HookAction::NotifyAndSwallow},
        {"Alt+Tab", kTab, false, {true, false, false, false}, HookAction::ClearAndPassOn},
        {"Ctrl+Alt+Tab", kTab, false, {true, true, false, false}, HookAction::NotifyAndSwallow},
        {"Enter", kEnter, false, {}, HookAction::PassOn},
        {"Ctrl+Enter", kEnter, false, {false, true, false, false}, HookAction::NotifyAndSwallow},
        {"Esc", 27, false, {}, HookAction::PassOn},
        {"Ctrl+Alt+Delete", kDelete, false, {true, true, false, false}, HookAction::ClearAndPassOn},
        {"Ctrl+Alt+Shift+Delete", kDelete, false, {true, true, true, false}, HookAction::NotifyAndSwallow},
        {"Print Screen press", kPrint, false, {}, HookAction::NotifyAndSwallow},
        {"Print Screen release", kPrint, true, {}, HookAction::NotifyAndPassOn},
        {"Ctrl press", kCtrl, false, {}, HookAction::NotifyAndPassOn},
        {"Win press", kLeftWin, false, {}, HookAction::NotifyAndPassOn},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.action), static_cast<int>(ClassifyHookEvent(c.key, c.release, c.down)));
    }
}

TEST(HotkeyField, SetValueAndTextTable) {
    struct ValueCase {
        uint32_t set;
        // Differs from the value set when that has no key, or has bits above the low 16.
        uint32_t readBack;
        const wchar_t* text;
    };
    // In 0x0FA4 the high byte 0x0F sets all four modifiers and the key 0xA4 is 164, Left Alt. Its
    // text ends after the last plus sign even though LookUp knows a name for that key.
    const ValueCase cases[] = {
        {0x032C, 0x032C, L"Ctrl + Alt + Print Screen"},
        {0x0841, 0x0841, L"Win + A"},
        {0, 0, L"None"},
        {0x0400, 0, L"None"},        // Shift without a key
        {0x0FA4, 0x0FA4, L"Win + Ctrl + Alt + Shift + "},  // Left Alt as the key has no name
        {0xFFFF002C, 0x002C, L"Print Screen"},             // status bits are no part of it
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.set);
        const HotkeyFieldState state = StateFromHotkeyValue(c.set);
        EXPECT_EQ(c.readBack, HotkeyValueOf(state));
        EXPECT_EQ(0, state.locked);
        // A value that was set counts as finished, so every modifier in it is already marked
        // released. The sequence that starts at 0x022C and then presses Shift and A begins in this
        // state and ends at 0x0441.
        EXPECT_EQ(state.modifiers, state.released);
        EXPECT_EQ(std::wstring(c.text), HotkeyText(HotkeyValueOf(state), LookUp));
    }
    // The four bytes all differ, so one that is lost or copied over another on the way through
    // would show.
    EXPECT_EQ(0x12345678u, PackState(UnpackState(0x12345678u)));
}

// One state runs through all the steps, so each expectation depends on the choices before it.
TEST(HotkeyField, MenuChoices) {
    HotkeyFieldState state;
    ChooseModifier(state, HotkeyModifier::Ctrl);  // no key yet: ignored
    EXPECT_EQ(0u, HotkeyValueOf(state));
    ChooseKey(state, static_cast<uint8_t>(kF1));
    ChooseModifier(state, HotkeyModifier::Ctrl);
    EXPECT_EQ(0x0270u, HotkeyValueOf(state));
    // A modifier chosen from the menu is marked released at once, as in a value that was set,
    // because no physical key is held for it.
    EXPECT_EQ(HotkeyModifier::Ctrl, state.released & HotkeyModifier::Ctrl);
    ChooseKey(state, static_cast<uint8_t>(kPrint));  // the modifiers stay
    EXPECT_EQ(0x022Cu, HotkeyValueOf(state));
    ChooseModifier(state, HotkeyModifier::Ctrl);     // off again
    EXPECT_EQ(0x002Cu, HotkeyValueOf(state));
    ChooseNone(state);
    // Compares the whole packed state, not only the value, so leftover released or locked
    // modifiers would fail here too.
    EXPECT_EQ(0u, PackState(state));
}

}  // namespace
