// The complex operations on w = x + i·y and u = z + i·t, against known
// values, and ComplexDivide on its own.
#include "calc_fixture.h"

#include "calc/complex.h"
#include "calc/format.h"
#include "calc/keys.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

class Complex : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        State.Status[S_BASE] = ID_DECIMAL;
        State.Status[S_DISPMODE] = ID_ALL;
    }
    // w on the display line and in y, u in z and t; the x register holds
    // something else, because the display line is the operand.
    void Load(Real a, Real b, Real z = 0, Real t = 0) {
        std::snprintf(State.Display, kDisplaySize, "% .21LG", a);
        State.Stack[0] = 12345;
        State.Stack[1] = b;
        State.Stack[2] = z;
        State.Stack[3] = t;
        State.Stack[4] = -1;
        State.Status[S_CMPLX] = 1;
    }
};

// Within a few units in the last place of an extended real.
void ExpectClose(Real have, Real want, const char* what) {
    Real tol = 4 * std::numeric_limits<Real>::epsilon() * std::max<Real>(1, std::fabs(want));
    EXPECT_LE(std::fabs(have - want), tol)
        << what << ": " << static_cast<double>(have) << " wanted " << static_cast<double>(want);
}

// Each key's complex variant, as the key table gives it: the operation and
// its last-key text.
struct CxCase {
    const char* name;
    int key;
    Real a, b, z, t;
    Real wantX, wantY;
    const char* text;
};

const CxCase kCases[] = {
    {"(3+4i)+(1+2i)", IDC_KEY_ADD, 3, 4, 1, 2, 4, 6, "cmplx +"},
    {"(3+4i)-(1+2i)", IDC_KEY_SUBTRACT, 1, 2, 3, 4, 2, 2, "cmplx -"},
    {"(3+4i)(1+2i)", IDC_KEY_MULTIPLY, 1, 2, 3, 4, -5, 10, "cmplx X"},
    {"(3+4i)/(1+2i)", IDC_KEY_DIVIDE, 1, 2, 3, 4, 2.2L, -0.4L, "cmplx \xF7"},
    {"e^(1+i)", IDC_KEY_EXP, 1, 1, 0, 0, 1.46869393991588515714L, 2.28735528717884239121L,
     "cmplx e^x"},
    {"ln(1+i)", IDC_KEY_LN, 1, 1, 0, 0, 0.34657359027997265471L, 0.78539816339744830962L,
     "cmplx ln"},
    {"ln(-1)", IDC_KEY_LN, -1, 0, 0, 0, 0, 0, "cmplx ln"},
    {"ln(-1-i) takes the angle of 1+i", IDC_KEY_LN, -1, -1, 0, 0, 0.34657359027997265471L,
     0.78539816339744830962L, "cmplx ln"},
    {"sin(1+i)", IDC_KEY_SIN, 1, 1, 0, 0, 1.2984575814159772948L, 0.63496391478473610826L,
     "cmplx sin"},
    {"cos(1+i)", IDC_KEY_COS, 1, 1, 0, 0, 0.83373002513114904888L, -0.98889770576286509638L,
     "cmplx cos"},
    {"tan(i)", IDC_KEY_TAN, 0, 1, 0, 0, 0, 0.76159415595576488812L, "cmplx tan"},
    {"tan(1+i)", IDC_KEY_TAN, 1, 1, 0, 0, 0.27175258531951171653L, 1.08392332733869454348L,
     "cmplx tan"},
    {"-(3+4i)", IDC_KEY_SIGN, 3, 4, 0, 0, -3, -4, "cmplx sign"},
};

TEST_F(Complex, OperationTable) {
    for (const CxCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Load(c.a, c.b, c.z, c.t);
        RunKeyFunction(hwnd, FindKey(c.key)->Complex);
        ExpectClose(State.Stack[0], c.wantX, "x");
        ExpectClose(State.Stack[1], c.wantY, "y");
        EXPECT_EQ(State.Stack[2], c.z) << "u stays in z";
        EXPECT_EQ(State.Stack[3], c.t) << "u stays in t";
        EXPECT_EQ(State.Stack[4], c.a) << "last x is the display line's value";
        EXPECT_EQ(State.Status[S_CMPLX], 0);
        EXPECT_EQ(State.Status[S_NEWNUM], 1);
        EXPECT_EQ(State.Status[S_NOLIFT], 0);
        EXPECT_EQ(Text(IDC_LASTKEY), c.text);
    }
}

// Angles are radians whatever the angle mode says.
TEST_F(Complex, AngleModeIsNotConsulted) {
    for (Word mode : {ID_DEGREES, ID_RADIANS, ID_GRADS}) {
        State.Status[S_ANGLE] = mode;
        Load(1, 1);
        CxSin(hwnd);
        ExpectClose(State.Stack[0], 1.2984575814159772948L, "x");
    }
}

// The stored π lies 3.85E-17 below π: e^(iπ) shows that much imaginary part.
TEST_F(Complex, ExpOfIPiWithTheStoredPi) {
    Load(0, 3.14159265358979319992L);
    CxExp(hwnd);
    EXPECT_EQ(State.Stack[0], -1);
    EXPECT_NEAR(static_cast<double>(State.Stack[1]), 3.85e-17, 0.01e-17);
}

TEST_F(Complex, ComplexDivideUsesTheValuesBeforeTheCall) {
    Real s[5] = {1, 2, 3, 4, 77};
    ComplexDivide(s);
    ExpectClose(s[0], 2.2L, "x");
    ExpectClose(s[1], -0.4L, "y");
    EXPECT_EQ(s[2], 3);
    EXPECT_EQ(s[3], 4);
    EXPECT_EQ(s[4], 77);
    Real r[4] = {0, 1, 0, 1}; // i / i
    ComplexDivide(r);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 0);
}

// The operand is the display line, not the x register.
TEST_F(Complex, OperandIsTheDisplayLine) {
    Load(2, 0, 5, 0);
    State.Stack[0] = 1000;
    CxAdd(hwnd);
    EXPECT_EQ(State.Stack[0], 7);
    EXPECT_EQ(State.Stack[4], 2);
}

} // namespace
