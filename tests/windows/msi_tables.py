#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a built MSI's tables as Windows Installer reads them, with msitools'
msiinfo (usage: msi_tables.py PACKAGE.msi):

- every GUID anywhere in the package, in any table's cell or as the package
  code of its summary information, is upper case with braces: Windows
  Installer's rule, whose other forms Wine's msiexec matches anyway, so that
  only this check sees them; ProductCode, UpgradeCode, the package code and
  every Component.ComponentId must be there and be GUIDs;
- UpgradeCode in Property is the one in the Upgrade table character for
  character, on every row (a newer version finds an older one by it);
- the school's settings folder, %ProgramData%\\kvizomat, is made by a
  component every installation installs, with rights of its own in
  MsiLockPermissionsEx: owned by the Administrators, nothing inherited, full
  control for Administrators and SYSTEM, read and execute for Users, and
  nothing else; and no LockPermissions table beside it.

Prints one line per fault and exits 1 on any, 0 with "MSI tables: ok".
"""
import re
import subprocess
import sys

GUID_SHAPE = re.compile(r"\{?[0-9A-Fa-f]{8}(?:-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\}?")
GUID = re.compile(r"^\{[0-9A-F]{8}(?:-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$")
# The settings folder's rights, as the Windows tests and the README state
# them: owner and group Administrators, a protected list of three entries
# that folders and files below inherit.
SETTINGS_OWNER = "BA"
SETTINGS_ACES = {"(A;OICI;FA;;;BA)", "(A;OICI;FA;;;SY)", "(A;OICI;0x1200a9;;;BU)"}


def msiinfo(*args):
    return subprocess.run(["msiinfo", *args], check=True, capture_output=True, text=True).stdout


def table(msi, name):
    """The rows of a table as dictionaries by column name (empty without it)."""
    lines = msiinfo("export", msi, name).split("\n")
    columns = lines[0].rstrip("\r").split("\t")
    rows = []
    for line in lines[3:]:
        line = line.rstrip("\r")
        if line:
            cells = line.split("\t")
            rows.append(dict(zip(columns, cells + [""] * (len(columns) - len(cells)))))
    return rows


def check(msi):
    faults = []
    tables = [t for t in msiinfo("tables", msi).split() if not t.startswith("_")]

    # Every GUID-shaped text in every cell.
    for name in tables:
        for row in table(msi, name):
            for column, cell in row.items():
                for found in GUID_SHAPE.findall(cell):
                    if not GUID.match(found):
                        faults.append(f"{name}.{column}: {found} is not an upper-case GUID in braces")

    properties = {row["Property"]: row["Value"] for row in table(msi, "Property")}
    for name in ("ProductCode", "UpgradeCode"):
        if not GUID.match(properties.get(name, "")):
            faults.append(f"Property {name} is not an upper-case GUID in braces: {properties.get(name, '(none)')!r}")

    summary = re.search(r"^Revision number \(UUID\): (.*)$", msiinfo("suminfo", msi), re.M)
    package_code = summary.group(1).strip() if summary else "(none)"
    if not GUID.match(package_code):
        faults.append(f"the package code (summary information) is not an upper-case GUID in braces: {package_code!r}")

    components = table(msi, "Component")
    for row in components:
        if not GUID.match(row["ComponentId"]):
            faults.append(f"Component {row['Component']}: ComponentId {row['ComponentId']!r} is not an upper-case GUID in braces")

    upgrade = table(msi, "Upgrade")
    if not upgrade:
        faults.append("no Upgrade table rows: a newer version would not replace this one")
    for row in upgrade:
        if row["UpgradeCode"] != properties.get("UpgradeCode"):
            faults.append(f"Upgrade.UpgradeCode {row['UpgradeCode']} is not Property UpgradeCode "
                          f"{properties.get('UpgradeCode')} character for character")

    # The settings folder and its rights.
    folders = [row for row in table(msi, "Directory")
               if row["Directory_Parent"] == "CommonAppDataFolder" and row["DefaultDir"] == "kvizomat"]
    if len(folders) != 1:
        faults.append(f"no single kvizomat folder under CommonAppDataFolder: {folders}")
        return faults
    folder = folders[0]["Directory"]
    creating = [row["Component_"] for row in table(msi, "CreateFolder") if row["Directory_"] == folder]
    installed = {row["Component_"] for row in table(msi, "FeatureComponents")}
    unconditional = {row["Component"] for row in components if not row["Condition"]}
    if not any(c in installed and c in unconditional for c in creating):
        faults.append(f"no component that every installation installs creates {folder} (CreateFolder: {creating})")
    if "LockPermissions" in tables:
        faults.append("both LockPermissions and MsiLockPermissionsEx: Windows Installer takes one")
    locks = [row for row in table(msi, "MsiLockPermissionsEx") if row["LockObject"] == folder]
    if len(locks) != 1:
        faults.append(f"MsiLockPermissionsEx has {len(locks)} rows for {folder}, not one")
        return faults
    lock = locks[0]
    if lock["Table"] != "CreateFolder" or lock["Condition"]:
        faults.append(f"the settings folder's rights are not unconditional rights of its CreateFolder entry: {lock}")
    sddl = re.fullmatch(r"O:(\w+)(?:G:(\w+))?D:(\w*)((?:\([^()]*\))*)", lock["SDDLText"])
    if not sddl:
        faults.append(f"the settings folder's SDDL is not an owner and a list: {lock['SDDLText']!r}")
        return faults
    owner, _, flags, aces = sddl.groups()
    if owner != SETTINGS_OWNER:
        faults.append(f"the settings folder's owner is {owner}, not the Administrators ({SETTINGS_OWNER})")
    if "P" not in flags:
        faults.append(f"the settings folder's list is not protected (D:{flags}): it would inherit ProgramData's")
    found = re.findall(r"\([^()]*\)", aces)
    if len(found) != len(set(found)) or set(found) != SETTINGS_ACES:
        faults.append(f"the settings folder's entries are {found}, not {sorted(SETTINGS_ACES)}")
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: msi_tables.py PACKAGE.msi", file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(f"MSI tables: {fault}")
    if faults:
        return 1
    print("MSI tables: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
