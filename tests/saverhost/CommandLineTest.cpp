/*
 * Table-driven checks of ParseCommandLine, which turns the argument list either into a CommandLine
 * or into an empty optional that tells the caller to end at once. The second test covers the extra
 * argument that supplies the window for --root.
 */
#include "saverhost/CommandLine.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace saverhost;

namespace {

struct Case {
    QStringList arguments;
    std::optional<CommandLine> expected;
};

TEST(CommandLineTest, switchesAndHandles)
{
    // Expected results are built by brace-initialising CommandLine, with the mode first and the
    // window handle second, 0 when the mode takes none.
    const auto mode = [](SaverMode m, std::int32_t parent = 0) {
        return std::optional<CommandLine>({m, parent});
    };
    const std::optional<CommandLine> endNow;
    // The daemon forms always mean Preview with the third field set, for the window given on the
    // command line.
    const auto daemon = [](std::int32_t window) {
        return std::optional<CommandLine>({SaverMode::Preview, window, true});
    };
    // The switch letter ignores case and is all that counts ('/saver' is Saver, '/s junk' too),
    // and anything that is not a recognised slash switch falls back to Config. Handles are read as
    // decimal, negative decimal, '$' hex ('$1F' is 31) or '0x' hex. A handle that is missing,
    // glued on with a colon, blank, holds a space or is 4294967296, one past the 32-bit unsigned
    // range, ends the run at once.
    const Case cases[] = {
        {{}, mode(SaverMode::Config)},
        {{QStringLiteral("/s")}, mode(SaverMode::Saver)},
        {{QStringLiteral("/S")}, mode(SaverMode::Saver)},
        {{QStringLiteral("/saver")}, mode(SaverMode::Saver)},
        {{QStringLiteral("/w")}, mode(SaverMode::Window)},
        {{QStringLiteral("/c")}, mode(SaverMode::Config)},
        {{QStringLiteral("/c:1234")}, mode(SaverMode::Config)},
        {{QStringLiteral("-s")}, mode(SaverMode::Config)},
        {{QStringLiteral("/x")}, mode(SaverMode::Config)},
        {{QStringLiteral("/")}, mode(SaverMode::Config)},
        {{QStringLiteral("")}, mode(SaverMode::Config)},
        {{QStringLiteral("s/")}, mode(SaverMode::Config)},
        {{QStringLiteral("/p"), QStringLiteral("1234")}, mode(SaverMode::Preview, 1234)},
        {{QStringLiteral("/P"), QStringLiteral("-7")}, mode(SaverMode::Preview, -7)},
        {{QStringLiteral("/p"), QStringLiteral("$1F")}, mode(SaverMode::Preview, 31)},
        {{QStringLiteral("/p"), QStringLiteral("0x2a00003")}, mode(SaverMode::Preview, 0x2a00003)},
        {{QStringLiteral("/a"), QStringLiteral("1234")}, mode(SaverMode::ChangePassword, 1234)},
        {{QStringLiteral("/s"), QStringLiteral("junk")}, mode(SaverMode::Saver)},
        {{QStringLiteral("/p")}, endNow},
        {{QStringLiteral("/p:1234")}, endNow},
        {{QStringLiteral("/p"), QStringLiteral("abc")}, endNow},
        {{QStringLiteral("/p"), QStringLiteral("")}, endNow},
        {{QStringLiteral("/p"), QStringLiteral("12 34")}, endNow},
        {{QStringLiteral("/p"), QStringLiteral("4294967296")}, endNow},
        {{QStringLiteral("/a")}, endNow},
        {{QStringLiteral("--window-id"), QStringLiteral("0x2a00007")}, daemon(0x2a00007)},
        {{QStringLiteral("-window-id"), QStringLiteral("123")}, daemon(123)},
        {{QStringLiteral("--window-id")}, endNow},
        {{QStringLiteral("--window-id"), QStringLiteral("zz")}, endNow},
        {{QStringLiteral("--root")}, daemon(0)},
        {{QStringLiteral("-root")}, daemon(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCommandLine(c.arguments), c.expected)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(CommandLineTest, rootTakesTheDaemonsWindow)
{
    const QStringList root = {QStringLiteral("--root")};
    // 0x1e00003 and 31457283 are the same value, so the hex and decimal forms give equal results;
    // text that is neither ends the run.
    EXPECT_EQ(ParseCommandLine(root, QStringLiteral("0x1e00003")),
              CommandLine({SaverMode::Preview, 0x1e00003, true}));
    EXPECT_EQ(ParseCommandLine(root, QStringLiteral("31457283")),
              CommandLine({SaverMode::Preview, 31457283, true}));
    EXPECT_EQ(ParseCommandLine(root, QStringLiteral("garbage")), std::nullopt);
}

} // namespace
