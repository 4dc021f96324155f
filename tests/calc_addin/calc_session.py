"""A headless LibreOffice Calc in a throwaway profile, driven through Python-UNO.

Used by the add-in's end-to-end tests: it installs lorvane.oxt into the profile, restarts
Calc so that the extension is loaded, and opens spreadsheets hidden.
"""
import os
import shutil
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

SOFFICE = shutil.which("soffice") or "/usr/lib/libreoffice/program/soffice"

# A seeded profile skips the first-start work (about 1 s of every start).
REGISTRY_SEED = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>7.4</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="FirstStartWizardCompleted" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
"""


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class CalcSession:
    def __init__(self, profile_dir=None, headless=True):
        self.headless = headless
        self.own_profile = profile_dir is None
        self.profile_dir = profile_dir or tempfile.mkdtemp(prefix="lorvane-calc-")
        user = os.path.join(self.profile_dir, "user")
        os.makedirs(user, exist_ok=True)
        seed = os.path.join(user, "registrymodifications.xcu")
        if not os.path.exists(seed):
            with open(seed, "w") as f:
                f.write(REGISTRY_SEED)
        self.pipe = "lorvane%d" % os.getpid()
        self.process = None
        self.context = None
        self.desktop = None

    def start(self, timeout=60.0):
        url = uno.systemPathToFileUrl(self.profile_dir)
        self.process = subprocess.Popen(
            [SOFFICE] + (["--headless", "--invisible"] if self.headless else []) +
            ["--norestore", "--nologo", "--nodefault", "--nolockcheck", "-env:UserInstallation=" + url,
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + timeout
        while True:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    raise RuntimeError("soffice did not start")
                time.sleep(0.1)
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)
        return self

    def stop(self):
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass  # the bridge goes down with the office
        self.desktop = None
        self.context = None
        if self.process is not None:
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def close(self):
        self.stop()
        if self.own_profile:
            shutil.rmtree(self.profile_dir, ignore_errors=True)

    def install_extension(self, oxt_path):
        """Installs an extension into this profile with unopkg, before the office starts.

        unopkg refuses per-user installs for root, so as root the install runs as the
        user nobody, on a profile folder that both may write.
        """
        unopkg = os.path.join(os.path.dirname(os.path.realpath(SOFFICE)), "unopkg")
        url = uno.systemPathToFileUrl(self.profile_dir)
        oxt = os.path.abspath(oxt_path)
        prefix = []
        env = dict(os.environ)
        cwd = None
        if os.geteuid() == 0:
            # nobody may not enter the folder this runs from (a clone in a private
            # temporary folder), so its programs start in the profile instead.
            cwd = self.profile_dir
            os.chmod(self.profile_dir, 0o777)
            for root, dirs, files in os.walk(self.profile_dir):
                for name in dirs + files:
                    os.chmod(os.path.join(root, name), 0o777)
            staged = os.path.join(self.profile_dir, os.path.basename(oxt))
            shutil.copy(oxt, staged)
            os.chmod(staged, 0o644)
            oxt = staged
            env["HOME"] = self.profile_dir
            prefix = ["runuser", "-u", "nobody", "--", "env", "HOME=" + self.profile_dir]
            # A user's first unopkg needs a profile that soffice has started once.
            subprocess.run(prefix + [SOFFICE, "--headless", "--terminate_after_init",
                                     "-env:UserInstallation=" + url],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120, check=False, cwd=cwd)
        result = subprocess.run(prefix + [unopkg, "add", "-f", "-env:UserInstallation=" + url, oxt],
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=120, env=env, cwd=cwd)
        if result.returncode != 0 or "ERROR" in result.stdout + result.stderr:
            raise RuntimeError("unopkg add failed: " + (result.stdout + result.stderr).strip())

    def function_access(self):
        return self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.sheet.FunctionAccess", self.context)

    def open_hidden(self, path):
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        return self.desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))

    def new_sheet(self, hidden=True):
        return self.desktop.loadComponentFromURL(
            "private:factory/scalc", "_blank", 0, (prop("Hidden", hidden),))
