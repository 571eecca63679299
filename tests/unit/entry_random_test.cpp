// Thousands of random key sequences from a fixed seed through the command
// path, with the entry invariants and the bound of the display buffer
// checked after every key.
#include "calc/format.h"

#include "calc_fixture.h"

#include <cstdint>
#include <string>

namespace {

// xorshift64*: the same sequence on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : s_(seed) {}
    std::uint32_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return static_cast<std::uint32_t>((s_ * 2685821657736338717ULL) >> 32);
    }
    template <std::size_t N> int Pick(const int (&items)[N]) { return items[Next() % N]; }

  private:
    std::uint64_t s_;
};

// The keys of the keypad that open no dialog, load no program and do not
// switch off, for each layer. Digits come often, so numbers grow long.
constexpr int kPrimaryKeys[] = {48, 49, 50,   51, 52, 53,  54,  55,  56,  57, 48, 49, 50,
                                51, 52, 53,   54, 55, 56,  57,  110, 110, 69, 69, 71, 71,
                                8,  8,  4444, 13, 13, 107, 109, 106, 111, 81, 88, 78, 89,
                                86, 77, 84,   76, 82, 73,  79,  65,  85,  17, 17};
constexpr int kCtrlKeys[] = {81, 88, 78, 89, 86, 77, 84, 82,  73,  79,  65, 76,
                             13, 56, 57, 48, 49, 52, 53, 106, 107, 110, 17};
constexpr int kBases[] = {ID_DECIMAL, ID_DECIMAL, ID_HEX, ID_OCTAL, ID_BINARY};
constexpr int kModes[] = {ID_ALL, ID_FIXED, ID_SCIENTIFIC};

// What must hold after every key. Empty when it holds.
std::string Broken() {
    const CalcState& s = State;
    const void* end = std::memchr(s.Display, 0, kDisplaySize);
    if (!end)
        return "display buffer not terminated within 52 characters";
    if (s.Status[S_STO] == 1 && s.Status[S_RCL] == 1)
        return "S_STO and S_RCL both 1";
    if (ErrorState.MathError || ErrorState.FpeKind || ErrorState.InvalidIndex)
        return "an error left pending";
    if (s.Status[S_NEWNUM] != 0)
        return {};
    int pos = s.Status[S_ENTRYPOS];
    if (pos < 1 || pos + 1 >= kDisplaySize)
        return "entry position outside the buffer";
    if (s.Display[0] != ' ' && s.Display[0] != '-')
        return "no sign position";
    if (s.Display[pos] != '_' || s.Display[pos + 1] != '\0')
        return "no cursor and terminator at the entry position";
    for (int k = 1; k < pos; ++k)
        if (s.Display[k] == '_' || s.Display[k] == '\0')
            return "a gap among the typed characters";
    // In hexadecimal base "E" is also a digit: the exponent letter can be
    // told from it only in the other bases.
    if (s.Status[S_BASE] == ID_HEX)
        return {};
    int letters = 0, at = 0;
    for (int k = 1; k < pos; ++k)
        if (s.Display[k] == 'E')
            ++letters, at = k;
    if (s.Status[S_EXPONENT] == 0 && letters != 0)
        return "an exponent letter while S_EXPONENT is 0";
    if (s.Status[S_EXPONENT] != 0 &&
        (letters != 1 || (s.Display[at + 1] != '+' && s.Display[at + 1] != '-')))
        return "S_EXPONENT set without exactly one E and its sign";
    if (s.Status[S_EXPONENT] < 0 || s.Status[S_EXPONENT] > 6)
        return "S_EXPONENT outside 0 to 6";
    return {};
}

class RandomKeys : public CalcFixture {};

TEST_F(RandomKeys, InvariantsHoldAfterEveryKey) {
    Random rng(0x5EED1234ABCDULL);
    const int sequences = 3000, keysPerSequence = 40;
    std::string trail;
    for (int seq = 0; seq < sequences; ++seq) {
        // Each sequence starts in a random base and display mode.
        SendMessage(hwnd, WM_USER + 2, static_cast<WPARAM>(rng.Pick(kBases)), 0);
        SendMessage(hwnd, WM_USER + 0, 0, static_cast<LPARAM>(rng.Pick(kModes)));
        SendMessage(hwnd, WM_USER + 0, 0, static_cast<LPARAM>((1 + rng.Next() % 15) << 16));
        trail.clear();
        for (int k = 0; k < keysPerSequence; ++k) {
            int code = State.Status[S_CTRL] == 1 ? rng.Pick(kCtrlKeys) : rng.Pick(kPrimaryKeys);
            trail += std::to_string(code) + " ";
            Command(code);
            std::string broken = Broken();
            ASSERT_TRUE(broken.empty())
                << broken << " after the keys " << trail << "(sequence " << seq << "), display '"
                << std::string(State.Display, strnlen(State.Display, 52))
                << "', S_ENTRYPOS = " << State.Status[S_ENTRYPOS]
                << ", S_NEWNUM = " << State.Status[S_NEWNUM]
                << ", S_EXPONENT = " << State.Status[S_EXPONENT];
            ASSERT_EQ(Text(IDC_DISPLAY).size(), strnlen(State.Display, kDisplaySize));
        }
    }
}

// A state file can hold any entry position and exponent state: typing
// never writes outside the buffer.
TEST_F(RandomKeys, DamagedEntryWordsStayInTheBuffer) {
    const Word positions[] = {-32768, -1, 0, 48, 49, 50, 51, 52, 32767};
    const Word exponents[] = {-5, 0, 2, 5, 7, 32767};
    const int keys[] = {49, 48, 110, 69, 71, 8, 81};
    for (Word base : {ID_DECIMAL, ID_HEX})
        for (Word pos : positions)
            for (Word e : exponents)
                for (Word newnum : {0, 1})
                    for (int key : keys) {
                        std::memset(State.Display, 'x', kDisplaySize);
                        State.Display[kDisplaySize - 1] = '\0';
                        State.Status[S_BASE] = base;
                        State.Status[S_ENTRYPOS] = pos;
                        State.Status[S_EXPONENT] = e;
                        State.Status[S_NEWNUM] = newnum;
                        State.Status[S_CTRL] = 0;
                        Command(key);
                        ASSERT_TRUE(std::memchr(State.Display, 0, kDisplaySize))
                            << pos << " " << e << " " << key;
                    }
}

} // namespace
