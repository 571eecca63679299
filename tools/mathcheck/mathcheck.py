#!/usr/bin/env python3
"""How close the calculator's math routines come to the correct digits.

Makes arguments for every routine of calc/mathlib.h (uniform and logarithmic
samples, and the hard cases: arguments near multiples of pi/2, at the ends of
the ranges, near overflow and underflow), computes each result correctly
rounded to the extended format with mpmath, and compares that with what
tools/mathcheck/mathcheck.cpp prints: built for Linux with g++ and for
Windows with mingw (run under Wine), each with the libraries that
calc/mathlib_functions.h chooses for its system, and each with every
function from its own C library alone (glibc, mingw's).

For each routine and build it prints the largest error in units in the last
place (ulp) against the correctly rounded result and against the exact value,
how many 17-digit texts ("%.17LG", the display's) equal the correctly
rounded one's, whether the range errors come where they belong, and how many
texts the Linux and the Windows builds share. The references are kept in the
work directory for the next run with the same arguments.

    tools/mathcheck/mathcheck.py [--count N] [--seed S] [--jobs J] [--work DIR]
    tools/mathcheck/mathcheck.py --table tests/numbers/mathlib_reference.inc

--table writes the small table of reference values that
tests/numbers/mathlib_reference_test.cpp checks the routines against.
Needs python3-mpmath, g++, mingw-w64 and wine (scripts/install-deps.sh bench);
without the last two only the Linux builds are measured.
"""

import argparse
import hashlib
import math
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
from decimal import Decimal
from fractions import Fraction

import mpmath
from mpmath import mp, mpf

# Bits enough for every exact value of the extended format (and more than
# the references need): an mpf rounds to this precision when it is made.
PRECISION = 192
mp.prec = PRECISION

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCES = ["tools/mathcheck/mathcheck.cpp", "calc/mathlib.cpp", "calc/error_state.cpp",
           "calc/fpu.cpp"]

# --- the extended format: 64-bit significand with its integer bit, 15-bit
# exponent with bias 16383, subnormals down to 2^-16445 ---

BIAS = 16383
LSB_MIN = -16445          # the place of the last bit of the smallest subnormal
TOP = 16384               # values from 2^16384 on overflow
MAX_BITS = (0x7FFE << 64) | (2**64 - 1)     # the largest finite value
MIN_NORMAL_BITS = 1 << 64 | 1 << 63


def decode(bits):
    """The exact value of an extended real (bits: sign and exponent in the
    top 16 bits, then the significand), as (sign, m, e): (-1)^sign * m * 2^e;
    None for infinities and not-a-number."""
    top, m = bits >> 64, bits & (2**64 - 1)
    sign, field = top >> 15, top & 0x7FFF
    if field == 0x7FFF:
        return None
    return sign, m, max(field, 1) - BIAS - 63


def value(bits):
    s, m, e = decode(bits)
    v = mpmath.ldexp(mpf(m), e)
    return -v if s else v


def encode(sign, m, lsb):
    """Bits of (-1)^sign * m * 2^lsb, where m < 2^64 and lsb is the place of
    the last bit (m < 2^63 only for subnormals)."""
    if m == 0:
        return sign << 79
    field = lsb + 63 + BIAS if m >= 2**63 else 0
    if field >= 0x7FFF:
        return (sign << 79) | (0x7FFF << 64) | (1 << 63)
    return (sign << 79) | (field << 64) | m


def round_exact(sign, man, exp):
    """(-1)^sign * man * 2^exp rounded to nearest (ties to even) in the
    extended format. Returns (bits, position): position is where the value
    lies between the two neighbours below and above it, as a Fraction of an
    ulp from the lower one (0 when exact)."""
    if man == 0:
        return sign << 79, Fraction(0)
    top = exp + man.bit_length() - 1
    lsb = max(top - 63, LSB_MIN)
    if exp >= lsb:
        q, pos = man << (exp - lsb), Fraction(0)
    else:
        shift = lsb - exp
        q, r = man >> shift, man & ((1 << shift) - 1)
        pos = Fraction(r, 1 << shift)
        half = 1 << (shift - 1)
        if r > half or (r == half and q & 1):
            q += 1
    if q == 2**64:
        q, lsb = 2**63, lsb + 1
    if lsb + 64 > TOP:
        return (sign << 79) | (0x7FFF << 64) | (1 << 63), pos
    return encode(sign, q, lsb), pos


def round_mpf(v):
    s, man, exp, bc = v._mpf_
    if not man:
        return s << 79, Fraction(0)
    return round_exact(s, man, exp)


def ordinal(bits):
    """The extended reals in order: neighbours differ by 1 (-0 and +0 are
    both 0)."""
    top, m = bits >> 64, bits & (2**64 - 1)
    field = top & 0x7FFF
    o = field * 2**63 + (m & (2**63 - 1)) if field else m
    return -o if top >> 15 else o


def from_ordinal(o):
    sign = 1 if o < 0 else 0
    o = abs(o)
    field, low = divmod(o, 2**63)
    m = low | (1 << 63) if field else low
    return (sign << 79) | (field << 64) | m


def step(bits, n):
    return from_ordinal(ordinal(bits) + n)


def ld(x):
    """The extended real nearest to x (an int, a float, a Fraction or mpf)."""
    if isinstance(x, Fraction):
        sign = 1 if x < 0 else 0
        x = abs(x)
        if x == 0:
            return 0
        # Enough bits of the quotient to round once.
        e = x.numerator.bit_length() - x.denominator.bit_length() - 200
        q, r = divmod(x.numerator << max(-e, 0), x.denominator << max(e, 0))
        return round_exact(sign, q * 2 + (1 if r else 0), e - 1)[0]
    return round_mpf(mpf(x))[0]


def is_finite(bits):
    return (bits >> 64) & 0x7FFF != 0x7FFF


def magnitude_bits(bits):
    return bits & ~(1 << 79)


def hex20(bits):
    return "%020x" % bits


def literal(bits):
    """The C++ literal of an extended real, exact: a hexadecimal float."""
    s, m, e = decode(bits)
    if m == 0:
        return "-0.0L" if s else "0.0L"
    return "%s0x%xp%dL" % ("-" if s else "", m, e)


# --- text: "%.17LG" rounded exactly, to compare with what printf wrote ---

def text17(bits):
    """The value rounded to 17 significant digits (ties to even, as printf
    rounds), as a Decimal."""
    s, m, e = decode(bits)
    if m == 0:
        return Decimal((s, (0,), 0))
    d = int(math.floor(math.log10(m) + e * math.log10(2))) - 16
    while True:
        num, den = m, 1
        if e >= 0:
            num <<= e
        else:
            den <<= -e
        if d >= 0:
            den *= 10**d
        else:
            num *= 10**(-d)
        q, r = divmod(num, den)
        if q < 10**16:
            d -= 1
            continue
        if q >= 10**17:
            d += 1
            continue
        if 2 * r > den or (2 * r == den and q & 1):
            q += 1
        return Decimal((s, tuple(int(c) for c in str(q)), d))


def printed(text):
    try:
        return Decimal(text)
    except Exception:
        return None


# --- the routines, their reference functions and their arguments ---

def rand_uniform(rng, a, b):
    return ld(Fraction(a) + (Fraction(b) - Fraction(a)) * Fraction(rng.getrandbits(64), 2**64))


def rand_log(rng, lo, hi, signed=True):
    """A random extended real whose binary exponent is uniform in [lo, hi]."""
    e = rng.randint(lo, hi)
    m = (1 << 63) | rng.getrandbits(63)
    lsb = e - 63
    if lsb < LSB_MIN:
        m >>= LSB_MIN - lsb
        lsb = LSB_MIN
    sign = rng.getrandbits(1) if signed else 0
    return encode(sign, m, lsb)


def neighbours(bits, spread):
    return [step(bits, d) for d in range(-spread, spread + 1)]


def subnormals(rng, n, signed=True):
    out = []
    for _ in range(n):
        m = rng.getrandbits(rng.randint(1, 63))
        out.append(encode(rng.getrandbits(1) if signed else 0, max(m, 1), LSB_MIN))
    return out


def pi_multiples_hard():
    """Extended reals below 2^63 nearest to multiples of pi/2: for each binade
    the best rational approximations m/k of pi/2 scaled to it (the
    convergents and intermediate fractions of its continued fraction) give
    the significands m that lie closest to a multiple k of pi/2."""
    out = []
    with mp.workprec(600):
        for top in range(0, 63):
            # x = m * 2^(top - 63), m in [2^63, 2^64); x = k pi/2 when
            # m = k * pi * 2^(62 - top).
            alpha = mp.pi * mpf(2)**(62 - top)
            a = alpha
            h0, h1, k0, k1 = 0, 1, 1, 0
            for _ in range(80):
                q = int(mp.floor(a))
                # The best of the intermediate fractions: those next to the
                # following convergent.
                t_max = min(q, (2**64 - 1 - h0) // h1)
                for t in range(t_max, max(t_max - 3, (q + 1) // 2, 1) - 1, -1):
                    h = t * h1 + h0
                    if 2**63 <= h < 2**64:
                        out.append(encode(0, h, top - 63))
                h0, h1 = h1, q * h1 + h0
                k0, k1 = k1, q * k1 + k0
                if h1 >= 2**64:
                    break
                frac = a - q
                if frac == 0:
                    break
                a = 1 / frac
    return sorted(set(out))


HARD_TRIG = None


def trig_arguments(rng, n):
    global HARD_TRIG
    if HARD_TRIG is None:
        HARD_TRIG = pi_multiples_hard()
    hard = []
    for b in HARD_TRIG:
        hard += neighbours(b, 1)
    hard += [b | (1 << 79) for b in hard]
    limit = ld(2**63)
    ends = neighbours(step(limit, -1), 0) + [step(limit, -d) for d in range(1, 40)]
    ends += [b | (1 << 79) for b in ends]
    ends += subnormals(rng, 40)
    ends += [ld(Fraction(1, 2**k)) for k in range(20, 80)]
    ends += [MIN_NORMAL_BITS, step(MIN_NORMAL_BITS, -1), step(MIN_NORMAL_BITS, 1)]
    with mp.workprec(300):
        half_pi = mp.pi / 2
        near = []
        for _ in range(n // 4):
            k = rng.choice([rng.randint(1, 64), rng.randint(1, 2**20),
                            rng.randint(1, int(2**63 / 1.5709))])
            near += [step(round_mpf(k * half_pi)[0], rng.randint(-2, 2))]
    near += [b | (1 << 79) for b in near[: len(near) // 2]]
    out = hard + ends + near
    while len(out) < n * 6 // 10:
        out.append(rand_uniform(rng, -8, 8))
    while len(out) < n:
        out.append(rand_log(rng, -70, 62))
    return out[:n]


def fill(out, n, *makers):
    """Fills out to n arguments, taking the makers in turn."""
    i = 0
    while len(out) < n:
        out.append(makers[i % len(makers)]())
        i += 1
    return out[:n]


def asin_arguments(rng, n):
    one = ld(1)
    hard = [step(one, -d) for d in range(0, 200)]
    hard += [step(ld(Fraction(1, 2)), d) for d in range(-50, 51)]
    hard += [ld(Fraction(1, 2**k)) for k in range(1, 100)]
    hard += subnormals(rng, 40) + [MIN_NORMAL_BITS]
    hard += [ld(1 - Fraction(rng.getrandbits(40) + 1, 2**rng.randint(40, 64))) for _ in range(800)]
    hard += [b | (1 << 79) for b in hard]
    return fill(hard, n, lambda: rand_uniform(rng, -1, 1), lambda: rand_log(rng, -80, -1))


def atan_arguments(rng, n):
    hard = neighbours(ld(1), 40) + [ld(1) | 1 << 79]
    hard += [MAX_BITS, MAX_BITS | 1 << 79] + subnormals(rng, 40) + [MIN_NORMAL_BITS]
    hard += [ld(2**k) for k in range(30, 80)] + [ld(Fraction(1, 2**k)) for k in range(20, 80)]
    return fill(hard, n, lambda: rand_uniform(rng, -4, 4), lambda: rand_log(rng, -16445, 16383),
                lambda: rand_log(rng, -40, 40))


LN_MAX = mp.log(mpmath.ldexp(mpf(2**64 - 1), 16384 - 64))


def threshold_arguments(rng, t, spread, count):
    """Arguments within `spread` of the threshold t (an mpf): the nearest
    ones, and random ones around it."""
    c = round_mpf(t)[0]
    out = neighbours(c, 30)
    sign, man, exp, _ = t._mpf_
    f = Fraction(-man if sign else man) * Fraction(2)**exp
    out += [rand_uniform(rng, f - spread, f + spread) for _ in range(count)]
    return out


def exp_arguments(rng, n):
    with mp.workprec(200):
        over = mp.log(mpmath.ldexp(mpf(2**64 - 1), 16384 - 64))
        under = mp.log(mpmath.ldexp(mpf(1), -16382))
        lowest = mp.log(mpmath.ldexp(mpf(1), LSB_MIN))
        hard = []
        for t in (over, under, lowest):
            hard += threshold_arguments(rng, t, 1, 400)
    hard += [ld(Fraction(1, 2**k)) for k in range(1, 80)] + subnormals(rng, 40)
    hard += [b | (1 << 79) for b in hard[-119:]]
    hard += [ld(k) for k in range(-50, 51)]
    return fill(hard, n, lambda: rand_uniform(rng, -11400, 11357),
                lambda: rand_uniform(rng, -20, 20), lambda: rand_log(rng, -70, 13))


def hyperbolic_arguments(rng, n, tanh=False):
    with mp.workprec(200):
        # sinh and cosh overflow where e^x / 2 does.
        over = mp.log(mpmath.ldexp(mpf(2**64 - 1), 16384 - 64)) + mp.log(2)
    # Most of them just below the overflow, where glibc's sinh and cosh are
    # least exact.
    hard = [] if tanh else threshold_arguments(rng, over, 1, 800)
    if not tanh:
        hard += [rand_uniform(rng, Fraction(113565, 10), Fraction(113572165, 10000))
                 for _ in range(n // 5)]
    hard += [b | (1 << 79) for b in hard]
    hard += [ld(Fraction(1, 2**k)) for k in range(1, 80)] + subnormals(rng, 40)
    hard += [step(ld(Fraction(k, 8)), d) for k in range(1, 200) for d in (-1, 0, 1)]
    hard += [b | (1 << 79) for b in hard[-600:]]
    if tanh:
        return fill(hard, n, lambda: rand_uniform(rng, -25, 25), lambda: rand_uniform(rng, -1, 1),
                    lambda: rand_log(rng, -70, 6))
    return fill(hard, n, lambda: rand_uniform(rng, -11360, 11360), lambda: rand_uniform(rng, -4, 4),
                lambda: rand_log(rng, -70, 13))


def log_arguments(rng, n, common=False):
    one = ld(1)
    hard = [step(one, d) for d in range(-300, 301)]
    hard += [ld(1 + Fraction(rng.getrandbits(30), 2**rng.randint(40, 80))) for _ in range(600)]
    hard += [ld(1 - Fraction(rng.getrandbits(30), 2**rng.randint(40, 80))) for _ in range(600)]
    hard += subnormals(rng, 100, signed=False)
    hard += [MIN_NORMAL_BITS, magnitude_bits(MAX_BITS), step(magnitude_bits(MAX_BITS), -1)]
    if common:
        for k in range(-4931, 4933):
            if rng.random() < 0.3 or -30 < k < 30:
                hard += neighbours(ld(Fraction(10)**k), 1)
    hard += [ld(2**k) for k in range(-200, 200)]
    return fill(hard, n, lambda: rand_uniform(rng, 0, 16), lambda: rand_log(rng, -16445, 16383,
                                                                           signed=False))


def sqrt_arguments(rng, n):
    hard = subnormals(rng, 100, signed=False) + [MIN_NORMAL_BITS, magnitude_bits(MAX_BITS)]
    hard += [ld(k * k) for k in range(1, 200)] + [step(ld(k * k), d) for k in range(2, 200)
                                                     for d in (-1, 1)]
    return fill(hard, n, lambda: rand_uniform(rng, 0, 100), lambda: rand_log(rng, -16445, 16383,
                                                                            signed=False))


def pow_arguments(rng, n):
    """Pairs (base, exponent) with the base positive, or negative with an
    integer exponent (the domain of the power routine)."""
    out = []
    with mp.workprec(200):
        # 10^x, the key of its own.
        for _ in range(n // 8):
            out.append((ld(10), rand_uniform(rng, -4960, 4940)))
        for k in range(-4950, 4940, 7):
            out.append((ld(10), ld(k)))
        one = ld(1)
        # Bases near 1 with large exponents.
        start = len(out)
        while len(out) < start + n // 8:
            d = Fraction(rng.getrandbits(rng.randint(1, 40)) + 1, 2**rng.randint(40, 64))
            base = ld(1 + d if rng.getrandbits(1) else 1 - d)
            if base == one:
                continue
            lnb = abs(mp.log(value(base)))
            y = mpf(rng.uniform(-11500, 11500)) / lnb
            out.append((base, round_mpf(y)[0]))
        # Results near overflow, underflow and the smallest subnormal.
        targets = [LN_MAX, -16382 * mp.log(2), LSB_MIN * mp.log(2)]
        start = len(out)
        while len(out) < start + n // 8:
            base = rand_log(rng, -60, 60, signed=False)
            if base == one:
                continue
            lnb = mp.log(value(base))
            y = (rng.choice(targets) + mpf(rng.uniform(-2, 2))) / lnb
            out.append((base, round_mpf(y)[0]))
        # Integer exponents, negative bases among them; squares that fall
        # on the midpoint between two extended reals.
        for _ in range(n // 8):
            k = rng.randint(-70, 70)
            base = rand_log(rng, -40, 40)
            out.append((base, ld(k)))
        for _ in range(n // 8):
            out.append((rand_log(rng, -40, 40), ld(rng.choice((-3, -2, 2, 3)))))
        for _ in range(n // 32):
            # b^2 has 65 bits, the last one set: it lies on a midpoint.
            b = (1 << 32) + (rng.randrange(int(0.41 * 2**32)) | 1)
            out.append((ld(b), ld(2)))
            out.append((ld(Fraction(b, 2**rng.randint(1, 60))), ld(2)))
        for y in (Fraction(1, 2), Fraction(1, 3), Fraction(-1, 2)):
            for _ in range(n // 64):
                out.append((rand_log(rng, -16000, 16000, signed=False), ld(y)))
    while len(out) < n:
        if len(out) % 2:
            base = rand_uniform(rng, 0, 10)
            out.append((base, rand_uniform(rng, -40, 40)))
        else:
            base = rand_log(rng, -100, 100, signed=False)
            lnb = abs(float(mp.log(value(base)))) or 1
            out.append((base, rand_uniform(rng, -11600 / lnb, 11600 / lnb)))
    return out[:n]


def hypot_arguments(rng, n):
    out = []
    for _ in range(n // 10):
        e = rng.randint(16370, 16383)
        out.append((rand_log(rng, e - 2, e), rand_log(rng, e - 2, e)))
    for _ in range(n // 10):
        out.append((subnormals(rng, 1)[0], subnormals(rng, 1)[0]))
    for _ in range(n // 10):
        a = rand_log(rng, -100, 100)
        out.append((a, rand_log(rng, -170, -100) if rng.getrandbits(1) else step(a, rng.randint(
            -3, 3))))
    for _ in range(n // 20):
        p, q = rng.randint(2, 2**15), rng.randint(1, 2**15)
        s = Fraction(2)**rng.randint(-16000, 16000)
        out.append((ld(Fraction(p * p - q * q) * s), ld(Fraction(2 * p * q) * s)))
    while len(out) < n:
        if len(out) % 2:
            out.append((rand_uniform(rng, -100, 100), rand_uniform(rng, -100, 100)))
        else:
            out.append((rand_log(rng, -16440, 16380), rand_log(rng, -16440, 16380)))
    return out[:n]


def one(f):
    return lambda rng, n: [(a,) for a in f(rng, n)]


# What the routines' range errors need to know of each function: whether
# its tiny results are classified at all (the hypotenuse's are not), and
# whether a result can be exact (a power can be; the sine of a number other
# than 0 never is, however close to it the precision of the reference comes).
UNDERFLOW, EXACT = 1, 2

FUNCTIONS = {
    # name: (reference, arguments, what its results can be)
    "sqrt": (mp.sqrt, one(sqrt_arguments), EXACT),
    "ln": (mp.log, one(lambda r, n: log_arguments(r, n)), UNDERFLOW),
    "log": (mp.log10, one(lambda r, n: log_arguments(r, n, common=True)), UNDERFLOW),
    "exp": (mp.exp, one(exp_arguments), UNDERFLOW),
    "sin": (mp.sin, one(trig_arguments), UNDERFLOW),
    "cos": (mp.cos, one(trig_arguments), UNDERFLOW),
    "tan": (mp.tan, one(trig_arguments), UNDERFLOW),
    "asin": (mp.asin, one(asin_arguments), UNDERFLOW),
    "acos": (mp.acos, one(asin_arguments), UNDERFLOW),
    "atan": (mp.atan, one(atan_arguments), UNDERFLOW),
    "sinh": (mp.sinh, one(hyperbolic_arguments), UNDERFLOW),
    "cosh": (mp.cosh, one(hyperbolic_arguments), UNDERFLOW),
    "tanh": (mp.tanh, one(lambda r, n: hyperbolic_arguments(r, n, tanh=True)), UNDERFLOW),
    "pow": (mp.power, pow_arguments, UNDERFLOW | EXACT),
    "hypot": (mp.hypot, hypot_arguments, EXACT),
}


def reference_one(name, args):
    """The correctly rounded result, its exact value to enough bits (mpf),
    and the error that the routine should record (0 or ERANGE)."""
    f, _, kind = FUNCTIONS[name]
    xs = [value(a) for a in args]
    prec = PRECISION
    while True:
        with mp.workprec(prec):
            v = f(*xs)
            if isinstance(v, mpmath.mpc):
                v = v.real
            bits, pos = round_mpf(v)
        # Near a midpoint the rounding is decided again with more bits; a
        # value still on it at 8 times the bits is taken as exact.
        if abs(pos - Fraction(1, 2)) > Fraction(1, 2**40) or prec >= 8 * PRECISION:
            break
        prec *= 2
    error = "0"
    if not is_finite(bits):
        error = "ERANGE"
    elif kind & UNDERFLOW and magnitude_bits(bits) < MIN_NORMAL_BITS and v != 0:
        with mp.workprec(prec):
            if not kind & EXACT or v != value(bits):
                error = "ERANGE"
    return bits, v, error


def reference_chunk(job):
    name, chunk = job
    mp.prec = PRECISION
    out = []
    for args in chunk:
        bits, v, error = reference_one(name, args)
        out.append((bits, mpmath.nstr(v, 60, strip_zeros=False) if v != 0 else "0", error))
    return out


# --- the builds ---

WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}

BUILDS = [
    # name, what it is, compiler, definitions
    ("linux", "Linux", ["g++"], []),
    ("windows", "Windows", ["x86_64-w64-mingw32-g++-posix"], []),
    # Every function from the system's own C library, as before libquadmath
    # came in: glibc, and mingw's.
    ("linux-libm", "Linux, glibc alone", ["g++"], ["-DVEXILO_MATH_LIBM=1"]),
    ("windows-libm", "Windows, mingw alone", ["x86_64-w64-mingw32-g++-posix"],
     ["-DVEXILO_MATH_LIBM=1"]),
]
PAIRS = [("linux", "windows"), ("linux-libm", "windows-libm")]
GOAL_ULP, GOAL_SHARE = 2, 99.9


def build(work, name, compiler, defines):
    windows = "mingw" in compiler[0]
    out = os.path.join(work, name + (".exe" if windows else ""))
    command = compiler + ["-std=c++20", "-O2", "-Wall", "-Wextra", "-Werror", "-I", ROOT]
    command += defines + [os.path.join(ROOT, s) for s in SOURCES]
    if windows:
        # The printf of long double, and no run-time libraries to copy.
        command += ["-D__USE_MINGW_ANSI_STDIO=1", "-static"]
    command += ["-lquadmath", "-o", out]
    subprocess.run(command, check=True)
    return out


def run(work, program, input_path):
    env = dict(os.environ)
    command = [program]
    if program.endswith(".exe"):
        env.update(WINE_ENV)
        env["WINEPREFIX"] = os.path.join(work, "wineprefix")
        command = ["wine", program]
    with open(input_path) as stdin:
        result = subprocess.run(command, stdin=stdin, capture_output=True, text=True, env=env,
                                check=True)
    rows = []
    for line in result.stdout.splitlines():
        bits, error, text = line.split(" ", 2)
        rows.append((int(bits, 16), error, text))
    return rows


# --- the measurement ---

def make_arguments(count, seed):
    cases = []
    for name, (_, maker, _) in FUNCTIONS.items():
        rng = random.Random("%s %d" % (name, seed))
        for args in maker(rng, count):
            if all(is_finite(a) for a in args):
                cases.append((name, args))
    return cases


def references(cases, jobs, work):
    """The reference of every case, in the order of the cases. Each
    function's are kept in the work directory, in a file whose name says
    which arguments it holds, for the next run."""
    by_name = {}
    for i, (name, args) in enumerate(cases):
        by_name.setdefault(name, []).append(i)
    out = [None] * len(cases)
    chunks, size = [], 500
    files = {}
    for name, ids in by_name.items():
        text = "\n".join(" ".join(hex20(a) for a in cases[i][1]) for i in ids)
        digest = hashlib.sha1(text.encode()).hexdigest()[:16]
        path = os.path.join(work, "reference-%s-%s.txt" % (name, digest))
        if os.path.exists(path):
            with open(path) as f:
                rows = [line.split() for line in f]
            if len(rows) == len(ids):
                for i, (b, v, e) in zip(ids, rows):
                    out[i] = (int(b, 16), v, e)
                continue
        files[name] = path
        for k in range(0, len(ids), size):
            part = ids[k:k + size]
            chunks.append((name, part, [cases[i][1] for i in part]))
    if chunks:
        total = sum(len(c[1]) for c in chunks)
        done = 0
        with multiprocessing.Pool(jobs) as pool:
            for n, rows in enumerate(pool.imap(reference_chunk, [(c[0], c[2]) for c in chunks])):
                for i, row in zip(chunks[n][1], rows):
                    out[i] = row
                done += len(rows)
                if n % 50 == 0:
                    print("  reference: %d of %d" % (done, total), file=sys.stderr)
    for name, path in files.items():
        with open(path, "w") as f:
            for i in by_name[name]:
                bits, v, e = out[i]
                f.write("%s %s %s\n" % (hex20(bits), v, e))
    return out


def ulp_error(bits, exact_text):
    """|result - exact| in ulps of the exact value's binade."""
    with mp.workprec(PRECISION):
        exact = mpf(exact_text)
        got = value(bits)
        if exact == 0:
            return 0.0 if got == 0 else float("inf")
        top = int(mp.floor(mp.log(abs(exact), 2)))
        ulp = mpmath.ldexp(mpf(1), max(top - 63, LSB_MIN))
        return float(abs(got - exact) / ulp)


class Tally:
    def __init__(self):
        self.n = 0
        self.steps = 0
        self.worst_args = None
        self.exact_err = 0.0
        self.text_ok = 0
        self.error_mismatch = 0
        self.printf_wrong = 0
        self.worst = []
        self.error_examples = []


def compare(cases, refs, results):
    """Per function, per build: the tallies."""
    tallies = {}
    for i, (name, args) in enumerate(cases):
        bits_ref, exact_text, error_ref = refs[i]
        ref_text = text17(bits_ref) if is_finite(bits_ref) else None
        for build_name, rows in results.items():
            t = tallies.setdefault((name, build_name), Tally())
            t.n += 1
            bits, error, text = rows[i]
            if error != error_ref:
                t.error_mismatch += 1
                if len(t.error_examples) < 3:
                    t.error_examples.append((args, error, error_ref))
                continue
            if error != "0":
                t.text_ok += 1
                continue
            d = abs(ordinal(bits) - ordinal(bits_ref))
            if d > 0:
                e = ulp_error(bits, exact_text)
                t.exact_err = max(t.exact_err, e)
                t.worst.append((d, e, args))
            if d > t.steps:
                t.steps, t.worst_args = d, args
            p = printed(text)
            if p is not None and p == ref_text:
                t.text_ok += 1
            if d == 0 and p != ref_text:
                t.printf_wrong += 1
    for t in tallies.values():
        t.worst.sort(key=lambda w: (-w[0], -w[1]))
        t.worst = t.worst[:40]
    return tallies


def shared_texts(cases, a, b):
    equal = {}
    for i, (name, _) in enumerate(cases):
        n, same = equal.get(name, (0, 0))
        ra, rb = a[i], b[i]
        same_text = ra[1] == rb[1] and (ra[1] != "0" or printed(ra[2]) == printed(rb[2]))
        equal[name] = (n + 1, same + (1 if same_text else 0))
    return equal


def report(cases, tallies, results):
    names = list(FUNCTIONS)
    builds = [b for b in BUILDS if b[0] in results]
    lines = []
    lines.append("Largest error in ulp against the correctly rounded result (in brackets: "
                 "against the exact value), and the share of 17-digit texts equal to the "
                 "correctly rounded result's")
    lines.append("")
    lines.append("| function | " + " | ".join(b[1] for b in builds) + " |")
    lines.append("|---" * (len(builds) + 1) + "|")
    for name in names:
        cells = []
        for b in builds:
            t = tallies[(name, b[0])]
            steps = "%d (%.2f)" % (t.steps, t.exact_err)
            if t.steps >= 10**6:
                steps = "%.1e (%.1e)" % (t.steps, t.exact_err)
            cell = "%s, %.3f %%" % (steps, 100.0 * t.text_ok / t.n)
            if t.error_mismatch:
                cell += ", %d errors wrong" % t.error_mismatch
            cells.append(cell)
        lines.append("| %s | %s |" % (name, " | ".join(cells)))
    lines.append("")
    pairs = [p for p in PAIRS if p[0] in results and p[1] in results]
    shares = [shared_texts(cases, results[a], results[b]) for a, b in pairs]
    if pairs:
        lines.append("Share of equal 17-digit texts between the systems")
        lines.append("")
        labels = dict((b[0], b[1]) for b in BUILDS)
        lines.append("| function | " + " | ".join("%s and %s" % (labels[a], labels[b])
                                                  for a, b in pairs) + " |")
        lines.append("|---" * (len(pairs) + 1) + "|")
        for name in names:
            cells = ["%.3f %%" % (100.0 * s[name][1] / s[name][0]) for s in shares]
            lines.append("| %s | %s |" % (name, " | ".join(cells)))
        lines.append("")
    wrong = sum(t.printf_wrong for t in tallies.values())
    lines.append("%d arguments per function; texts that printf wrote other than the exact "
                 "17 digits of the value: %d" % (len(cases) // len(names), wrong))
    # The goals, for the builds the calculator is made of.
    for b in ("linux", "windows"):
        if b not in results:
            continue
        over = [n for n in names if tallies[(n, b)].steps > GOAL_ULP or
                tallies[(n, b)].error_mismatch]
        lines.append("%s: every function within %d ulp, every error right: %s" % (
            b, GOAL_ULP, "yes" if not over else "no (%s)" % ", ".join(over)))
        if "linux-libm" in results:
            worse = [n for n in names
                     if tallies[(n, b)].steps > tallies[(n, "linux-libm")].steps]
            lines.append("%s: nowhere worse than glibc alone: %s" % (
                b, "yes" if not worse else "no (%s)" % ", ".join(worse)))
    if shares:
        low = [n for n in names if 100.0 * shares[0][n][1] / shares[0][n][0] < GOAL_SHARE]
        lines.append("Linux and Windows share at least %.1f %% of the texts of every function: %s"
                     % (GOAL_SHARE, "yes" if not low else "no (%s)" % ", ".join(low)))
    return "\n".join(lines)


# --- the table of the unit test ---

def write_table(path, cases, refs, tallies, per_function, seed):
    """A few hundred cases per function: the hard ones first (the worst of
    every build, some whose results overflow or underflow, then a sample of
    the start of each argument list, which holds the hard cases), then a
    sample of all."""
    rng = random.Random(seed)
    by_name = {}
    for i, (name, args) in enumerate(cases):
        by_name.setdefault(name, []).append(i)
    rows = []
    for name in FUNCTIONS:
        index = {cases[i][1]: i for i in by_name[name]}
        chosen = []
        for (n, _), t in sorted(tallies.items()):
            if n == name:
                chosen += [index[w[2]] for w in t.worst[:20]]
        ids = by_name[name]
        failing = [i for i in ids if refs[i][2] != "0"]
        chosen += rng.sample(failing, min(len(failing), per_function // 20))
        hard = ids[: len(ids) // 4]
        chosen += rng.sample(hard, min(len(hard), per_function // 2))
        chosen += rng.sample(ids, per_function // 2)
        seen, unique = set(), []
        for i in chosen:
            if i not in seen:
                seen.add(i)
                unique.append(i)
        for i in unique[:per_function]:
            rows.append((name, cases[i][1], refs[i]))
    with open(path, "w") as f:
        f.write("// Made by tools/mathcheck/mathcheck.py --table (seed %d): each routine's\n"
                "// arguments and correctly rounded result, or the range error it must\n"
                "// record. Not to be edited by hand.\n" % seed)
        for name, args, (bits, _, error) in rows:
            a = ", ".join(literal(x) for x in args)
            if len(args) == 1:
                a += ", 0.0L"
            # After a range error: the largest finite value with the sign of
            # an overflow, 0 for an underflow.
            if not is_finite(bits):
                result = literal(MAX_BITS | (bits >> 79) << 79)
            elif error != "0":
                result = "0.0L"
            else:
                result = literal(bits)
            f.write("{\"%s\", %s, %s, %s},\n" % (name, a, result,
                                                "true" if error != "0" else "false"))
    print("wrote %d cases to %s" % (len(rows), path), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--count", type=int, default=100000, help="arguments per function")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "mathcheck"))
    parser.add_argument("--table", help="write the unit test's table of reference values here")
    parser.add_argument("--per-function", type=int, default=200, help="table rows a function")
    parser.add_argument("--linux-only", action="store_true", help="no Windows builds")
    options = parser.parse_args()

    os.makedirs(options.work, exist_ok=True)
    print("arguments ...", file=sys.stderr)
    cases = make_arguments(options.count, options.seed)
    input_path = os.path.join(options.work, "arguments-%d-%d.txt" % (options.seed, options.count))
    with open(input_path, "w") as f:
        for name, args in cases:
            f.write("%s %s\n" % (name, " ".join(hex20(a) for a in args)))
    print("reference values (mpmath %s) ..." % mpmath.__version__, file=sys.stderr)
    refs = references(cases, options.jobs, options.work)
    results = {}
    for name, _, compiler, defines in BUILDS:
        if options.linux_only and "mingw" in compiler[0]:
            continue
        missing = [p for p in compiler[:1] + (["wine"] if "mingw" in compiler[0] else [])
                   if not shutil.which(p)]
        if missing:
            print("no %s: build %s left out" % (missing[0], name), file=sys.stderr)
            continue
        print("build %s ..." % name, file=sys.stderr)
        program = build(options.work, name, compiler, defines)
        results[name] = run(options.work, program, input_path)
    tallies = compare(cases, refs, results)
    text = report(cases, tallies, results)
    print(text)
    with open(os.path.join(options.work, "report.md"), "w") as f:
        f.write(text + "\n")
    for (name, build_name), t in sorted(tallies.items()):
        if t.steps > 1:
            print("%s %s: %d ulp at %s" % (name, build_name, t.steps,
                                          " ".join(hex20(a) for a in t.worst_args)),
                  file=sys.stderr)
    for (name, build_name), t in sorted(tallies.items()):
        for args, error, error_ref in t.error_examples:
            print("%s %s: %s at %s, %s expected" % (name, build_name, error,
                                                   " ".join(hex20(a) for a in args), error_ref),
                  file=sys.stderr)
    if options.table:
        write_table(options.table, cases, refs, tallies, options.per_function, options.seed)


if __name__ == "__main__":
    main()
