// Printing on a real printer: the test command runs a private cupsd with a CUPS-PDF queue as
// the default printer, Wine finds it by itself, and each print job becomes a PDF that is read
// back here (page size with pdfinfo, the picture's place and size on the page rendered by
// pdftoppm). The picture is a screen filled by a window of a known colour, with a window of
// another colour in its top-left corner.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "wine_session.h"

namespace {

// No capture at start, no automatic output: /fullscreen only captures.
constexpr unsigned kFlags = 0x347D1000;
constexpr char kCommand[] = "0x0111";  // WM_COMMAND
constexpr char kPrintWithDialog[] = "20306";
constexpr char kPrintNow[] = "20309";  // Ctrl+Shift+P
constexpr char kPageSetup[] = "20307";
constexpr int kPicture[3] = {0x33, 0x66, 0xCC};
constexpr int kCorner[3] = {0xCC, 0x33, 0x33};
// Rendering resolution of the PDF pages read back: 1 pixel = 25.4 / 144 mm.
constexpr int kRenderDpi = 144;
constexpr double kToleranceMm = 0.6;

std::string PdfFolder() {
    const char* folder = std::getenv("VISTREL_PDF_DIR");
    return folder ? folder : "";
}

std::set<std::string> PdfFiles(const std::string& folder) {
    std::set<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) files.insert(folder + "/" + name);
        }
        closedir(dir);
    }
    return files;
}

// A PDF that was not there before and that pdfinfo reads completely; "" when none came.
std::string WaitForNewPdf(const std::set<std::string>& before, int timeoutMs) {
    std::string found;
    WaitUntil(
        [&] {
            for (const std::string& file : PdfFiles(PdfFolder())) {
                if (before.count(file)) continue;
                if (ShellOutput("pdfinfo '" + file + "' >/dev/null 2>&1 && echo ok") == "ok") {
                    found = file;
                    return true;
                }
            }
            return false;
        },
        timeoutMs, 250);
    return found;
}

struct Colour {
    int red = -1, green = -1, blue = -1;
};

struct PageReading {
    std::string pageSize;  // pdfinfo's "Page size:" value
    double widthMm = 0, heightMm = 0;                 // of the rendered page
    double left = 0, top = 0, width = 0, height = 0;  // the picture's box, millimetres
    Colour nearTopLeft, middle, nearBottomRight;      // at 1/8, 1/2 and 7/8 of the box
};

double Millimetres(int pixels) { return pixels * 25.4 / kRenderDpi; }

Colour ColourAt(const std::string& png, int x, int y) {
    const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    const std::string text = ShellOutput("/usr/bin/convert '" + png + "' -format '%[fx:int(255*" + at + ".r)] %[fx:int(255*" +
                                         at + ".g)] %[fx:int(255*" + at + ".b)]' info:");
    Colour colour;
    std::sscanf(text.c_str(), "%d %d %d", &colour.red, &colour.green, &colour.blue);
    return colour;
}

// Renders the first page and finds the box of everything that is not paper white.
PageReading ReadPage(const std::string& pdf, const std::string& pngCopy) {
    PageReading reading;
    const std::string info = ShellOutput("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Page size:");
    if (at != std::string::npos) {
        const size_t start = info.find_first_not_of(' ', at + 10);
        reading.pageSize = info.substr(start, info.find('\n', start) - start);
    }
    const std::string stem = TempRoot() + "/page";
    ShellOutput("pdftoppm -r " + std::to_string(kRenderDpi) + " -png -singlefile -f 1 -l 1 '" + pdf + "' '" + stem + "'");
    const std::string png = stem + ".png";
    int pageWidth = 0, pageHeight = 0, w = 0, h = 0, x = 0, y = 0;
    const std::string box = ShellOutput("/usr/bin/convert '" + png + "' -format '%w %h ' -write info: -fuzz 20% -format '%@' info:");
    if (std::sscanf(box.c_str(), "%d %d %dx%d+%d+%d", &pageWidth, &pageHeight, &w, &h, &x, &y) != 6) return reading;
    reading.widthMm = Millimetres(pageWidth);
    reading.heightMm = Millimetres(pageHeight);
    reading.left = Millimetres(x);
    reading.top = Millimetres(y);
    reading.width = Millimetres(w);
    reading.height = Millimetres(h);
    reading.nearTopLeft = ColourAt(png, x + w / 8, y + h / 8);
    reading.middle = ColourAt(png, x + w / 2, y + h / 2);
    reading.nearBottomRight = ColourAt(png, x + w * 7 / 8, y + h * 7 / 8);
    ShellOutput("cp '" + png + "' '" + pngCopy + "'");
    return reading;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        if (PdfFolder().empty()) {
            GTEST_SKIP() << "no CUPS-PDF printer here (the test command sets one up when it runs as root)";
        }
        // The whole screen in one colour, so the picture on paper is one box of it.
        ASSERT_TRUE(fixture_.Start({WinBuildPath("fixture_window.exe"), "0", "0", "1600", "1200", "3366CC", "Paper"},
                                   TempRoot() + "/fixture.log"));
        ASSERT_EQ(0, Vtool({"wait", "VistrelTestFixture", "Paper", "10000"}).exitCode);
        // A quarter of each side in another colour at the top left, to see which way round.
        ASSERT_TRUE(corner_.Start({WinBuildPath("fixture_window.exe"), "0", "0", "400", "300", "CC3333", "Corner"},
                                  TempRoot() + "/corner.log"));
        ASSERT_EQ(0, Vtool({"wait", "VistrelTestFixture", "Corner", "10000"}).exitCode);
    }
    void TearDown() override {
        corner_.Kill();
        fixture_.Kill();
    }

    // Starts Vistrel with a full-screen capture and waits until the picture is there.
    std::string StartWithPicture(VistrelInstance& vistrel, unsigned printFlags,
                                 const std::vector<std::string>& environment = {}) {
        vistrel.WriteIni("[General]\nVersion=300\nFlags=" + Hex(kFlags) + "\nEffects=0x00000000\nPrintFlags=" +
                         Hex(printFlags) + "\nPrintMarginLeft=1000\nPrintMarginTop=1000\nPrintMarginRight=1000\n" +
                         "PrintMarginBottom=1000\n");
        if (!vistrel.Start({"/fullscreen"}, false, environment)) return "";
        if (vistrel.WaitForOwner().empty()) return "";
        std::string main;
        WaitUntil([&] { return !(main = vistrel.MainWindow()).empty(); }, 20000, 200);
        if (main.empty()) return "";
        // The status line shows the picture's size once the capture has landed.
        const bool captured = WaitUntil(
            [&] { return vistrel.Tool({"text", main, "1098"}).output.find("1600 x 1200") != std::string::npos; },
            20000, 200);
        return captured ? main : "";
    }

    WineProcess fixture_;
    WineProcess corner_;
};

void ExpectNear(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, kToleranceMm) << what << " in mm: expected " << expected << ", actual " << actual;
}

void ExpectColour(const int (&expected)[3], const Colour& actual, const char* where) {
    EXPECT_NEAR(expected[0], actual.red, 40) << "red " << where;
    EXPECT_NEAR(expected[1], actual.green, 40) << "green " << where;
    EXPECT_NEAR(expected[2], actual.blue, 40) << "blue " << where;
}

// The screen as it was captured, the right way round: the corner window top left.
void ExpectPictureColours(const PageReading& page) {
    ExpectColour(kCorner, page.nearTopLeft, "near the picture's top left");
    ExpectColour(kPicture, page.middle, "in the picture's middle");
    ExpectColour(kPicture, page.nearBottomRight, "near the picture's bottom right");
}

// A4 portrait, 10 mm margins: the 4:3 picture at its screen size (423 mm wide) is far wider
// than the 190 mm between the margins, so it is shrunk to that width, top-aligned.
TEST_F(Printing, CtrlShiftPPrintsOnTheDefaultPrinterInPortrait) {
    VistrelInstance vistrel("print-portrait");
    const std::string main = StartWithPicture(vistrel, 0);
    ASSERT_NE("", main) << "no picture";
    const std::set<std::string> before = PdfFiles(PdfFolder());
    ASSERT_EQ(0, vistrel.Tool({"post", main, kCommand, kPrintNow, "0"}).exitCode);
    const std::string pdf = WaitForNewPdf(before, 30000);
    EXPECT_EQ(0, vistrel.Stop());
    ASSERT_NE("", pdf) << "no PDF came out of the printer";

    const PageReading page = ReadPage(pdf, TempRoot() + "/../print-portrait.png");
    EXPECT_NE(std::string::npos, page.pageSize.find("(A4)")) << page.pageSize;
    ExpectNear(210, page.widthMm, "page width");
    ExpectNear(297, page.heightMm, "page height");
    ExpectNear(10, page.left, "left edge");
    ExpectNear(10, page.top, "top edge");
    ExpectNear(190, page.width, "width");
    ExpectNear(142.5, page.height, "height");
    ExpectPictureColours(page);
}

// A4 landscape from the settings, through the print dialog: shrunk to the 190 mm between the
// top and bottom margins (253.3 mm wide), and placed half the free width (277 - 253.3) from the
// paper's left edge: 11.8 mm, not 10 + 11.8.
TEST_F(Printing, PrintDialogPrintsLandscapeFromTheSettings) {
    VistrelInstance vistrel("print-landscape");
    const std::string main = StartWithPicture(vistrel, 1);
    ASSERT_NE("", main) << "no picture";
    const std::set<std::string> before = PdfFiles(PdfFolder());
    ASSERT_EQ(0, vistrel.Tool({"post", main, kCommand, kPrintWithDialog, "0"}).exitCode);
    const ProcessResult dialog = vistrel.Tool({"dialog", "Print", "15000"});
    ASSERT_EQ(0, dialog.exitCode) << "no print dialog";
    EXPECT_EQ(0, vistrel.Tool({"press", dialog.output, "1"}).exitCode);
    const std::string pdf = WaitForNewPdf(before, 30000);
    EXPECT_EQ(0, vistrel.Stop());
    ASSERT_NE("", pdf) << "no PDF came out of the printer";

    const PageReading page = ReadPage(pdf, TempRoot() + "/../print-landscape.png");
    EXPECT_NE(std::string::npos, page.pageSize.find("(A4)")) << page.pageSize;
    ExpectNear(297, page.widthMm, "page width");
    ExpectNear(210, page.heightMm, "page height");
    ExpectNear((297 - 20 - 190 * 4.0 / 3) / 2, page.left, "left edge");
    ExpectNear(10, page.top, "top edge");
    ExpectNear(190 * 4.0 / 3, page.width, "width");
    ExpectNear(190, page.height, "height");
    ExpectPictureColours(page);
}

// Page setup with landscape chosen: stored, and written to the settings file at the end.
TEST_F(Printing, PageSetupStoresLandscape) {
    VistrelInstance vistrel("page-setup");
    const std::string main = StartWithPicture(vistrel, 0);
    ASSERT_NE("", main) << "no picture";
    ASSERT_EQ(0, vistrel.Tool({"post", main, kCommand, kPageSetup, "0"}).exitCode);
    // Wine's title for the page-setup dialog.
    const ProcessResult dialog = vistrel.Tool({"dialog", "Setup Page", "15000"});
    ASSERT_EQ(0, dialog.exitCode) << "no page-setup dialog";
    EXPECT_EQ("10", vistrel.Tool({"text", dialog.output, "1155"}).output) << "left margin in mm";
    EXPECT_EQ(0, vistrel.Tool({"press", dialog.output, "1057"}).exitCode);  // Landscape
    EXPECT_EQ(0, vistrel.Tool({"press", dialog.output, "1"}).exitCode);
    EXPECT_EQ(0, vistrel.Tool({"gone", dialog.output, "10000"}).exitCode);
    EXPECT_EQ(0, vistrel.Stop());
    const std::string ini = vistrel.ReadIni();
    EXPECT_EQ("0x00000001", IniValue(ini, "General", "PrintFlags"));
    EXPECT_EQ("1000", IniValue(ini, "General", "PrintMarginTop"));
}

// No default printer (no CUPS server to ask): Ctrl+Shift+P prints nothing and shows nothing.
TEST_F(Printing, WithoutADefaultPrinterCtrlShiftPDoesNothing) {
    VistrelInstance vistrel("print-no-printer");
    const std::string main =
        StartWithPicture(vistrel, 0, {"CUPS_SERVER=" + vistrel.programDir() + "/no-cups-here.sock"});
    ASSERT_NE("", main) << "no picture";
    const std::string windowsBefore = vistrel.Tool({"windows"}).output;
    const std::set<std::string> before = PdfFiles(PdfFolder());
    ASSERT_EQ(0, vistrel.Tool({"post", main, kCommand, kPrintNow, "0"}).exitCode);
    EXPECT_EQ("", WaitForNewPdf(before, 5000)) << "a job was printed";
    EXPECT_EQ(windowsBefore, vistrel.Tool({"windows"}).output) << "a window appeared";
    EXPECT_TRUE(vistrel.Running());
    EXPECT_EQ(0, vistrel.Stop());
}

}  // namespace
