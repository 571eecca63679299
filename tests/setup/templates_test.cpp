// The resources of INSTDLGS as the library carries them: the eight
// templates with their captions, sizes and texts, the icon groups and the
// banner bitmap.
#include "setup_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;
using setuptest::At;
using setuptest::RunDriver;
using setuptest::TempTree;

namespace {

// The low bits of a style mean different things for each control class: kDefPushButton and kCenter
// are both 1, so each may only be tested on a control of its own class.
constexpr unsigned kChild = 0x40000000, kCaption = 0x00C00000, kSysMenu = 0x00080000;
constexpr unsigned kTypeMask = 0xF, kDefPushButton = 0x1, kPushButton = 0x0;
constexpr unsigned kIconStyle = 0x3, kCenter = 0x1, kRight = 0x2;

// Runs one driver command in a tree of its own and returns the first output. The function returns
// a value, so it can only use EXPECT here, not ASSERT; a run without output yields null instead of
// reading past the end of an empty vector.
json Resource(const std::string& command) {
    TempTree tree("resources");
    setuptest::DriverRun run = RunDriver(command + "\n", true, tree);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.outputs.empty() ? json(nullptr) : run.outputs[0];
}

using Item = std::pair<int, std::string>; // identifier, text

// The items may stand in any order, and the identifier -1 may occur several times, so a control is
// matched by identifier and text together.
struct TemplateCase {
    int id;
    const char* caption;
    int cx, cy;
    std::vector<Item> items; // every control: identifier and text ("601": the icon)
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its template
// number instead of dumping the bytes of the struct.
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.id;
}

class Templates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(Templates, CaptionSizeAndTexts) {
    const TemplateCase& c = GetParam();
    json t = Resource("template " + std::to_string(c.id));
    EXPECT_EQ(At(t, "caption"), c.caption);
    // Elements 2 and 3 of the rectangle are its width and height.
    EXPECT_EQ(At(t, "rect[2]"), c.cx);
    EXPECT_EQ(At(t, "rect[3]"), c.cy);
    EXPECT_EQ(At(t, "font"), "Helv");
    EXPECT_EQ(At(t, "fontSize"), 8);
    unsigned style = At(t, "style").get<unsigned>();
    // kCaption is two bits (0x00800000 and 0x00400000), so the masked value is compared with the
    // whole set; a test for nonzero would pass with just one of them.
    EXPECT_EQ(style & (kChild | kCaption | kSysMenu), kChild | kCaption | kSysMenu);

    std::vector<Item> items;
    for (const json& it : At(t, "items")) {
        items.emplace_back(it["id"].get<int>(), it["text"].get<std::string>());
        unsigned s = it["style"].get<unsigned>();
        int id = it["id"].get<int>();
        if (id == 403) {
            EXPECT_EQ(s & kTypeMask, kDefPushButton) << "403 is the default button";
        }
        if (id == 424) {
            EXPECT_EQ(s & kTypeMask, kPushButton) << "424 is an ordinary button";
        }
        // For a static control the type takes five bits, hence 0x1F and not the four-bit kTypeMask
        // used for the buttons above.
        if (it["text"] == "601") {
            EXPECT_EQ(s & 0x1F, kIconStyle) << "control " << id << " shows icon 601";
        }
    }
    std::vector<Item> want = c.items;
    // Sorting both sides makes the order in the template irrelevant but still counts duplicates.
    // Template 300 has three controls with identifier -1, which the sort then orders by their
    // texts.
    std::sort(items.begin(), items.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(items, want);
}

// Captions and texts are compared exactly, with the ampersand that marks the access key and any
// double spaces. An empty text, as for 427 in template 300, is an expectation too.
const TemplateCase kTemplates[] = {
    {100,
     "Welcome",
     200,
     118,
     {{403, "&Continue"},
      {424, "&Cancel Setup"},
      {202, "601"},
      {-1, "Welcome to Quorvane Vexilo."},
      {103, "This setup program will install Vexilo on your computer. Simply follow the "
            "instructions."},
      {104, "You can exit the setup program at any time by pressing Cancel Setup."}}},
    {200,
     "Exit Setup",
     200,
     100,
     {{403, "&Continue"},
      {424, "&Exit"},
      {-1, "The setup process is not complete.  If you exit now, Vexilo.EXE may not be "
           "installed correctly."},
      {104, "You may run the setup program again at a later time to complete the installation "
            "of Vexilo.EXE."},
      {201, "601"}}},
    {300,
     "Destination Path",
     200,
     110,
     {{-1, "Path:"},
      {427, ""},
      {403, "&Continue"},
      {424, "&Cancel Setup"},
      {-1, "The setup program will copy Vexilo.EXE files into the following directory."},
      {-1, "A new program group will also be added to the Program Manager."},
      {202, "601"}}},
    {400,
     "Setup Error",
     178,
     96,
     {{403, "O&K"},
      {-1, "For help with the installation, please contact Quorvane installation support."},
      {-1, "Setup Failed!"}}},
    {600,
     "Setup Exit Message",
     200,
     90,
     {{403, "O&K"},
      {-1, "You should run the setup program in its entirety at a later time to install "
           "Vexilo.EXE."},
      {-1, "Vexilo.EXE has not been properly installed."},
      {202, "601"}}},
    {700,
     "Sample Setup Exit Message",
     200,
     71,
     {{403, "O&K"}, {-1, "Congratulations! Vexilo was successfully installed.!"}, {202, "601"}}},
    {6300,
     "Insufficient Disk Space",
     186,
     70,
     {{403, "O&K"}, {-1, "Sorry but you do not have enough disk space to install Vexilo."}}},
    {6400, "Setup Message", 145, 61, {{403, "O&K"}, {-1, "The path entered is not valid."}}},
};

// The template number becomes the last part of the test's name, such as CaptionSizeAndTexts/300,
// so the identifiers in the table have to be distinct.
INSTANTIATE_TEST_SUITE_P(Library, Templates, ::testing::ValuesIn(kTemplates),
                         [](const auto& p) { return std::to_string(p.param.id); });

// Returns the first control with the identifier, so it can't tell apart those that share -1. The
// pointer leads into t, which must outlive it, and t must have an "items" key because the const
// operator[] can't add one.
const json* ItemOf(const json& t, int id) {
    for (const json& it : t["items"])
        if (it["id"] == id)
            return &it;
    return nullptr;
}

// The path box: single line, scrolling, and (the change for this platform)
// neither upper case nor converted to the OEM character set.
TEST(Templates, PathBoxKeepsCaseAndCharacters) {
    json t = Resource("template 300");
    const json* box = ItemOf(t, 427);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)["class"], "EDIT");
    unsigned s = (*box)["style"].get<unsigned>();
    EXPECT_NE(s & 0x80u, 0u) << "ES_AUTOHSCROLL";
    EXPECT_EQ(s & 0x04u, 0u) << "ES_MULTILINE";
    EXPECT_EQ(s & 0x08u, 0u) << "ES_UPPERCASE";
    EXPECT_EQ(s & 0x400u, 0u) << "ES_OEMCONVERT";
    EXPECT_NE(s & 0x00010000u, 0u) << "WS_TABSTOP";
}

TEST(Templates, AlignedTexts) {
    json path = Resource("template 300");
    // Unlike the table test, this one depends on order: the label has to be the first item of the
    // template.
    EXPECT_EQ(path["items"][0]["text"], "Path:");
    EXPECT_EQ(path["items"][0]["style"].get<unsigned>() & 0x1F, kRight);
    json message = Resource("template 6400");
    const json* text = nullptr;
    for (const json& it : message["items"])
        if (it["text"] == "The path entered is not valid.")
            text = &it;
    // The message has identifier -1, so it is looked up by its text; null means that no control
    // carries it.
    ASSERT_TRUE(text);
    EXPECT_EQ((*text)["style"].get<unsigned>() & 0x1F, kCenter);
}

struct IconCase {
    int id;
    // The bit depth doesn't follow from the colour count alone: an image of 8 colours is still
    // listed with 4 bits, just like one of 16.
    std::vector<std::vector<int>> images; // width, height, colours, bits
};

class Icons : public ::testing::TestWithParam<IconCase> {};

TEST_P(Icons, ImagesOfTheGroup) {
    json icon = Resource("icon " + std::to_string(GetParam().id));
    // The nested vectors become nested JSON arrays, so the number of images and their order must
    // match as well as their values.
    EXPECT_EQ(At(icon, "images"), json(GetParam().images));
}

const IconCase kIcons[] = {
    // 32 x 32 in 16 and 8 colours, 32 x 32 and 32 x 16 monochrome.
    {601, {{32, 32, 16, 4}, {32, 32, 8, 4}, {32, 32, 2, 1}, {32, 16, 2, 1}}},
    {202, {{32, 32, 16, 4}, {32, 32, 2, 1}, {32, 16, 2, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Library, Icons, ::testing::ValuesIn(kIcons),
                         [](const auto& p) { return std::to_string(p.param.id); });

// One bit for each pixel is what makes the bitmap monochrome.
TEST(Bitmaps, BannerIsMonochrome460By50) {
    json bmp = Resource("bitmap 1");
    EXPECT_EQ(At(bmp, "width"), 460);
    EXPECT_EQ(At(bmp, "height"), 50);
    EXPECT_EQ(At(bmp, "bits"), 1);
}

} // namespace
