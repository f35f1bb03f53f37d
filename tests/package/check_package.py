#!/usr/bin/python3
"""Makes the Debian package from the build folder ZOREL_PACKAGE_BUILD_DIR names and checks what it installs: the
files and their modes, the package's relations, the desktop entry, the icons, the XScreenSaver settings file and the
manual page; and that Debian's own checker finds no error in it."""

import glob
import gzip
import os
import re
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

PROGRAM = "usr/libexec/xscreensaver/zorel-saver"
COMMAND_LINE = "usr/bin/zorel-saver"
DESKTOP_ENTRY = "usr/share/applications/zorel-saver.desktop"
SETTINGS_FILE = "usr/share/xscreensaver/config/zorel-saver.xml"
MANUAL_PAGE = "usr/share/man/man6/zorel-saver.6.gz"
ICON_SIDES = (48, 128, 256)

EXPECTED_FILES = {
    PROGRAM: "-rwxr-xr-x",
    COMMAND_LINE: "lrwxrwxrwx",
    SETTINGS_FILE: "-rw-r--r--",
    DESKTOP_ENTRY: "-rw-r--r--",
    MANUAL_PAGE: "-rw-r--r--",
    "usr/share/doc/zorel-saver/copyright": "-rw-r--r--",
    "usr/share/doc/zorel-saver/changelog.gz": "-rw-r--r--",
    **{f"usr/share/icons/hicolor/{side}x{side}/apps/zorel-saver.png": "-rw-r--r--" for side in ICON_SIDES},
}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class Entry:
    """One line of `dpkg-deb -c`."""

    def __init__(self, line):
        mode, owner, _size, _date, _time, name = line.split(maxsplit=5)
        self.mode = mode
        self.owner = owner
        self.path = name.split(" -> ")[0].removeprefix("./").rstrip("/")


class Package:
    """The package made once for every test, and its contents unpacked."""

    def __init__(self, work):
        build = os.environ["ZOREL_PACKAGE_BUILD_DIR"]
        run(os.environ["ZOREL_CPACK"], "-G", "DEB", "--config", f"{build}/CPackConfig.cmake", "-B", work)
        (self.path,) = glob.glob(f"{work}/zorel-saver_*.deb")
        self.root = f"{work}/root"
        run("dpkg-deb", "-x", self.path, self.root)
        self.entries = [Entry(line) for line in run("dpkg-deb", "-c", self.path).splitlines()]
        self.fields = dict(
            line.split(": ", 1) for line in run("dpkg-deb", "-f", self.path).splitlines() if ": " in line)

    def file(self, path):
        return os.path.join(self.root, path)


package = None
work_dir = None


def setUpModule():
    global package, work_dir
    work_dir = tempfile.TemporaryDirectory()
    package = Package(work_dir.name)


def tearDownModule():
    work_dir.cleanup()


def desktop_entry_keys():
    with open(package.file(DESKTOP_ENTRY), encoding="utf-8") as entry:
        return dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)


class FileList(unittest.TestCase):
    def test_installs_exactly_the_expected_files(self):
        files = {entry.path: entry.mode for entry in package.entries if not entry.mode.startswith("d")}
        self.assertEqual(files, EXPECTED_FILES)

    def test_every_entry_belongs_to_root_and_every_folder_is_readable_by_all(self):
        for entry in package.entries:
            self.assertEqual(entry.owner, "root/root", entry.path)
            if entry.mode.startswith("d"):
                self.assertEqual(entry.mode, "drwxr-xr-x", entry.path)

    def test_command_line_leads_to_the_hack(self):
        link = package.file(COMMAND_LINE)
        self.assertFalse(os.path.isabs(os.readlink(link)), "an absolute link breaks in a moved tree")
        self.assertEqual(os.path.realpath(link), os.path.realpath(package.file(PROGRAM)))


class Relations(unittest.TestCase):
    def test_version_architecture_and_dependencies(self):
        self.assertEqual(package.fields["Package"], "zorel-saver")
        self.assertEqual(package.fields["Version"], "1.81")
        self.assertEqual(package.fields["Architecture"], run("dpkg", "--print-architecture").strip())
        depends = {relation.split()[0] for relation in package.fields["Depends"].split(", ")}
        # The fonts the layout is measured in, and libraries dpkg-shlibdeps found in the program.
        self.assertLessEqual({"fonts-liberation", "libc6", "libqt6widgets6", "libcurl4"}, depends)


class DebianChecker(unittest.TestCase):
    def test_lintian_finds_no_errors(self):
        result = subprocess.run(["lintian", "--fail-on", "error", package.path], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


class DesktopEntry(unittest.TestCase):
    def test_passes_desktop_file_validate(self):
        result = subprocess.run(["desktop-file-validate", package.file(DESKTOP_ENTRY)], capture_output=True,
                                text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_opens_the_control_panel_with_the_packaged_icon(self):
        keys = desktop_entry_keys()
        self.assertEqual(keys["Exec"], "zorel-saver /c")
        self.assertTrue(os.path.exists(package.file(f"usr/bin/{keys['Exec'].split()[0]}")))
        for side in ICON_SIDES:
            path = package.file(f"usr/share/icons/hicolor/{side}x{side}/apps/{keys['Icon']}.png")
            with open(path, "rb") as icon:
                header = icon.read(26)
            # PNG signature, then the IHDR chunk: width, height, bit depth, colour type (6: RGB with alpha).
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", path)
            width, height, _depth, colour_type = struct.unpack(">IIBB", header[16:26])
            self.assertEqual((width, height, colour_type), (side, side, 6), path)


class XScreenSaverSettings(unittest.TestCase):
    def test_describes_the_packaged_hack_run_in_the_daemons_window(self):
        screensaver = ElementTree.parse(package.file(SETTINGS_FILE)).getroot()
        self.assertEqual(screensaver.tag, "screensaver")
        # xscreensaver-settings finds this file by the name of the program a programs: line runs.
        self.assertEqual(screensaver.get("name"), os.path.basename(PROGRAM))
        self.assertEqual(screensaver.get("_label"), "Zorel Film Stats")
        self.assertEqual([command.get("arg") for command in screensaver.iter("command")], ["--root"])


class ManualPage(unittest.TestCase):
    def test_formats_without_warnings(self):
        result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", package.file(MANUAL_PAGE)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "")
        self.assertIn("zorel-saver", result.stdout)

    def test_names_only_paths_the_package_installs(self):
        with gzip.open(package.file(MANUAL_PAGE), "rt", encoding="utf-8") as page:
            text = page.read().replace("\\-", "-")
        named = set(re.findall(r"/usr/[\w./-]*\w", text))
        self.assertTrue(named)
        self.assertLessEqual({path.removeprefix("/") for path in named}, set(EXPECTED_FILES))


if __name__ == "__main__":
    unittest.main(verbosity=2)
