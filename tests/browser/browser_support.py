"""What the browser tests of the teachers' pages stand on: the service on a
fresh database that seed_teacher_pages fills (a data folder for SQLite, a
schema of its own on the tests' throwaway PostgreSQL server), chromedriver
and a headless Chromium, and the XPaths of what a page shows, by which the
tests know that a page has come."""

import http.client
import json
import os
import re
import secrets
import shutil
import sqlite3
import subprocess
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection

WIDE = (1280, 900)
PHONE = (390, 844)


def xpath_text(text):
    """The text as an XPath string literal, whatever quotes it holds."""
    if "'" not in text:
        return "'" + text + "'"
    if '"' not in text:
        return '"' + text + '"'
    return "concat(" + ", \"'\", ".join("'" + part + "'" for part in text.split("'")) + ")"


# What a page shows, as XPath: what the tests wait for after a navigation.
# Each is looked for afresh in whatever document is there, never through an
# element of the page before (which Chromium may answer, while it replaces
# the page, with an error that is not "stale").

def heading(text):
    return "//h1[normalize-space(.)=%s]" % xpath_text(text)


def notice(text):
    return "//p[contains(@class, 'aviso')][contains(., %s)]" % xpath_text(text)


def sorted_by(label, direction):
    return "//thead//th[@aria-sort='%s'][a[starts-with(normalize-space(.), %s)]]" % (direction, xpath_text(label))


LOGIN_FORM = heading("Área do professor") + "[not(//p[contains(@class, 'aviso')])]"


class Database:
    """Where a platform keeps its data, and SQL on it for the tests' checks:
    SQLite in a folder, or a schema of its own on a PostgreSQL server (the
    record of scripts/throwaway-postgres.sh names the server)."""

    def __init__(self, backend, folder, postgres_record=None):
        self.backend = backend
        self.folder = folder
        os.makedirs(folder)
        if backend == "sqlite":
            self.arguments = ["--data", folder]
            return
        with open(postgres_record) as record:
            self.server = record.read().splitlines()[1]
        self.schema = "browser_" + secrets.token_hex(6)
        self.psql("CREATE SCHEMA " + self.schema, self.server)
        self.conninfo = self.server + " options='-csearch_path=" + self.schema + "'"
        self.arguments = ["--database", self.conninfo]

    def psql(self, sql, conninfo=None):
        done = subprocess.run(["psql", conninfo or self.conninfo, "-X", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1",
                               "-c", sql], check=True, capture_output=True, text=True)
        return [line.split("\t") for line in done.stdout.splitlines() if line]

    def rows(self, sql, parameters=()):
        """The rows of a query as texts. Parameters are the tests' own
        constants (user names of the seed), written into the SQL for psql."""
        if self.backend == "sqlite":
            path = os.path.join(self.folder, "platform.sqlite3")
            db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
            try:
                return [[None if v is None else str(v) for v in row] for row in db.execute(sql, parameters)]
            finally:
                db.close()
        for value in parameters:
            assert re.fullmatch(r"[a-z.]+", value), value
            sql = sql.replace("?", "'" + value + "'", 1)
        return [[None if v == "" else v for v in row] for row in self.psql(sql)]

    def remove(self):
        if self.backend == "postgres":
            try:
                self.psql("DROP SCHEMA " + self.schema + " CASCADE", self.server)
            except subprocess.CalledProcessError:
                pass  # the server is gone; its folder goes with it
        shutil.rmtree(self.folder, ignore_errors=True)


class Platform:
    """The service on a fresh, seeded database, started and stopped here."""

    def __init__(self, server, seed, database):
        self.database = database
        seeded = subprocess.run([seed] + database.arguments, check=True, capture_output=True, text=True)
        self.fixture = json.loads(seeded.stdout)
        self.process = subprocess.Popen(
            [server, "--listen", "127.0.0.1:0"] + database.arguments,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 10
        self.base = None
        while time.monotonic() < deadline and self.base is None:
            line = self.process.stdout.readline()
            found = re.search(r"listening on (http://[^ ]+/)", line)
            if found:
                self.base = found.group(1)
            elif not line and self.process.poll() is not None:
                break
        if self.base is None:
            self.stop()
            raise RuntimeError("the service did not start: " + self.process.stderr.read())
        self.host = urllib.parse.urlsplit(self.base).netloc

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()
        self.database.remove()

    def request(self, method, path, body=None, cookie=None, headers=None):
        """One request with http.client, outside the browser: the raw page."""
        connection = http.client.HTTPConnection(self.host, timeout=10)
        sent = dict(headers or {})
        if cookie:
            sent["Cookie"] = "sessao=" + cookie
        if body is not None:
            body = urllib.parse.urlencode(body)
            sent["Content-Type"] = "application/x-www-form-urlencoded"
        connection.request(method, path, body=body, headers=sent)
        response = connection.getresponse()
        text = response.read().decode("utf-8")
        connection.close()
        return response.status, dict((k.lower(), v) for k, v in response.getheaders()), text

    def script(self, name, fields):
        """A request of the app to one of the platform's scripts; its reply's variables."""
        status, _, text = self.request("POST", "/" + name + "?noCache=900", fields)
        return dict(urllib.parse.parse_qsl(text, keep_blank_values=True)) if status == 200 else {}


class Driver:
    """chromedriver on a port it picks itself (--port=0) and names on its first
    lines: no port is chosen free first and taken later, which another process
    could take in between."""

    def __init__(self, log_path):
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(["/usr/bin/chromedriver", "--port=0"], stdout=subprocess.PIPE,
                                        stderr=self.log, text=True)
        self.url = None
        deadline = time.monotonic() + 30
        while self.url is None and time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                break
            self.log.write(line)
            found = re.search(r"started successfully on port (\d+)", line)
            if found:
                self.url = "http://127.0.0.1:" + found.group(1)
        if self.url is None:
            self.stop()
            raise RuntimeError("chromedriver did not start; see " + log_path)
        # What it says later goes to the log, never to a full pipe.
        self.process.stdout.close()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def start_browser(driver, profile, download_folder):
    """Chromium, through the running chromedriver, on a profile of its own in
    the folder profile."""
    os.makedirs(profile, exist_ok=True)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": download_folder,
                                              "download.prompt_for_download": False})
    # Chromium's connection also names its own commands (the DevTools one below).
    connection = ChromiumRemoteConnection(driver.url, vendor_prefix="goog", browser_name="chrome")
    browser = webdriver.Remote(command_executor=connection, options=options)
    try:
        browser.execute("executeCdpCommand", {"cmd": "Browser.setDownloadBehavior",
                                              "params": {"behavior": "allow", "downloadPath": download_folder}})
        browser.set_window_size(*WIDE)
    except Exception:
        browser.quit()
        raise
    return browser
