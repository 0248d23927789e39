#!/usr/bin/python3
"""The teachers' pages in a real browser: headless Chromium through Debian's
chromedriver, against the real service on a free loopback port with a fresh
data folder that seed_teacher_pages fills. Checks what a teacher sees and
does (log in, classes, a class sorted by its columns, a pupil, the CSV
against the database, a new password, ended sessions, logging out and the
back button) and what another teacher must never see or change. Markup is
checked with tidy; screenshots of the class page on a wide and a phone-sized
window are left in the folder given with --screenshots. After every click
or address that loads a page, the test waits for what that page shows. The
service's data, the downloads and Chromium's profile are in one temporary
folder, removed at the end whether the tests pass or not.

  teacher_pages_test.py --server PATH --seed PATH --screenshots DIR
"""

import argparse
import csv
import http.client
import io
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.wait import WebDriverWait

ARGS = None

WIDE = (1280, 900)
PHONE = (390, 844)

# How long a page may take to come: the login and a new password are
# answered after a password hash, which on a busy 2-core machine can be slow.
PAGE_WAIT = 30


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


class Platform:
    """The service on a fresh, seeded data folder, started and stopped here."""

    def __init__(self, server, seed, folder):
        self.folder = folder
        os.makedirs(folder)
        seeded = subprocess.run([seed, self.folder], check=True, capture_output=True, text=True)
        self.fixture = json.loads(seeded.stdout)
        self.process = subprocess.Popen(
            [server, "--listen", "127.0.0.1:0", "--data", self.folder],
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
        shutil.rmtree(self.folder, ignore_errors=True)

    def database(self):
        path = os.path.join(self.folder, "platform.sqlite3")
        return sqlite3.connect("file:" + path + "?mode=ro", uri=True)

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


class TeacherPagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Class clean-ups run last first, and also when this set-up fails:
        # the browser quits, then its profile and downloads go with the folder.
        cls.folder = tempfile.mkdtemp(prefix="velkaria-browser-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.platform = Platform(ARGS.server, ARGS.seed, os.path.join(cls.folder, "platform"))
        cls.addClassCleanup(cls.platform.stop)
        cls.fixture = cls.platform.fixture
        cls.downloads = os.path.join(cls.folder, "downloads")
        os.makedirs(cls.downloads)
        chromedriver = Driver(os.path.join(cls.folder, "chromedriver.log"))
        cls.addClassCleanup(chromedriver.stop)
        cls.driver = start_browser(chromedriver, os.path.join(cls.folder, "chromium"), cls.downloads)
        cls.addClassCleanup(cls.driver.quit)

    def setUp(self):
        self.driver.delete_all_cookies()
        self.driver.set_window_size(*WIDE)

    # Helpers ------------------------------------------------------------

    def open(self, path, shows):
        """Goes to the path and waits for the page that shows the XPath shows."""
        self.driver.get(self.platform.base.rstrip("/") + path)
        return self.wait_for(shows)

    def follow(self, element, shows):
        """Clicks a link or a form's button and waits for the next page by
        what it shows (an XPath that the page before does not match)."""
        element.click()
        return self.wait_for(shows)

    def wait_for(self, shows):
        """The first element at the XPath shows, once a page that has it has come."""
        try:
            return WebDriverWait(self.driver, PAGE_WAIT).until(lambda d: d.find_elements(By.XPATH, shows))[0]
        except TimeoutException:
            headings = [h.text for h in self.driver.find_elements(By.TAG_NAME, "h1")]
            self.fail("no page showing %s came in %d s; at %s, headed %s"
                      % (shows, PAGE_WAIT, self.driver.current_url, headings))

    def log_in(self, code="profA"):
        self.open("/professor", LOGIN_FORM)
        self.driver.find_element(By.ID, "codigo").send_keys(code)
        self.driver.find_element(By.ID, "palavra-chave").send_keys(self.fixture["teachers"][code]["password"])
        self.follow(self.driver.find_element(By.CSS_SELECTOR, "main button[type=submit]"),
                    heading("As minhas turmas"))
        return self.driver.get_cookie("sessao")["value"]

    def open_pupil(self, user):
        self.open("/professor/alunos/%d" % self.pupil(user)["id"], heading(self.pupil(user)["name"]))

    def main_text(self):
        return self.driver.find_element(By.TAG_NAME, "main").text

    def pupil(self, user):
        return self.fixture["pupils"][user]

    def class_id(self, code):
        return self.fixture["classes"][code]

    def csrf(self):
        return self.driver.find_element(By.CSS_SELECTOR, "input[name=csrf]").get_attribute("value")

    def names_in_table(self):
        return [cell.text for cell in self.driver.find_elements(By.CSS_SELECTOR, "table.ordenavel tbody th")]

    def stored_password_and_sessions(self, user):
        with self.platform.database() as db:
            hash_, = db.execute("SELECT password_hash FROM pupils WHERE user_name = ?", (user,)).fetchone()
            sessions, = db.execute("SELECT COUNT(*) FROM sessions s JOIN pupils p ON p.id = s.pupil_id"
                                   " WHERE p.user_name = ?", (user,)).fetchone()
        return hash_, sessions

    # HTML attributes newer than Debian's tidy, which it calls proprietary.
    NEWER_THAN_TIDY = ('proprietary attribute "autocapitalize"',)

    def assert_valid_markup(self, html, page):
        checked = subprocess.run(["tidy", "-q", "-e", "--show-warnings", "yes", "--drop-empty-elements", "no"],
                                 input=html, capture_output=True, text=True)
        said = [line for line in checked.stderr.splitlines()
                if line.strip() and not any(known in line for known in self.NEWER_THAN_TIDY)]
        self.assertEqual(said, [], "tidy on " + page)

    # For every visible element with text of its own: its font size in px
    # and the contrast of its colour with the first background behind it.
    TEXT_LOOKS = """
        function luminance(colour) {
            const [r, g, b] = colour.match(/[\\d.]+/g).slice(0, 3).map(Number).map(v => {
                v /= 255;
                return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
            });
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        }
        function background(element) {
            for (let e = element; e; e = e.parentElement) {
                const colour = getComputedStyle(e).backgroundColor;
                const alpha = colour.startsWith('rgba') ? Number(colour.match(/[\\d.]+/g)[3]) : 1;
                if (alpha > 0) return colour;
            }
            return 'rgb(255, 255, 255)';
        }
        const looks = [];
        for (const element of document.querySelectorAll('body *')) {
            const own = [...element.childNodes].some(n => n.nodeType === 3 && n.textContent.trim());
            const box = element.getBoundingClientRect();
            const style = getComputedStyle(element);
            if (!own || box.width < 2 || box.height < 2 || style.visibility === 'hidden') continue;
            const [a, b] = [luminance(style.color), luminance(background(element))];
            const contrast = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
            looks.push([element.tagName + '.' + element.className + ' ' + element.textContent.trim().slice(0, 30),
                        parseFloat(style.fontSize), contrast]);
        }
        return looks;
    """

    def assert_readable(self, page):
        """Text of 16 px and more, with a contrast of 4.5:1 and more."""
        for what, size, contrast in self.driver.execute_script(self.TEXT_LOOKS):
            self.assertGreaterEqual(size, 16, page + ": " + what)
            self.assertGreaterEqual(contrast, 4.5, page + ": " + what)

    def screenshot(self, name, size):
        os.makedirs(ARGS.screenshots, exist_ok=True)
        self.driver.set_window_size(*size)
        # The whole page: the window grows by what the page is taller than its viewport.
        extra = self.driver.execute_script(
            "return document.documentElement.scrollHeight - document.documentElement.clientHeight")
        self.driver.set_window_size(size[0], min(size[1] + max(extra, 0), 6000))
        self.driver.save_screenshot(os.path.join(ARGS.screenshots, name))
        self.driver.set_window_size(*WIDE)

    # Tests --------------------------------------------------------------

    def test_a_refused_login_never_tells_whether_the_code_exists(self):
        pages = []
        for code, password in (("profA", "not-her-password"), ("nobody", "not-her-password"),
                               ("profA", "")):
            status, headers, html = self.platform.request(
                "POST", "/professor", {"codigo": code, "palavra-chave": password})
            self.assertEqual(status, 200)
            self.assertNotIn("set-cookie", headers)
            pages.append(html.replace('value="nobody"', 'value="profA"'))
        self.assertEqual(pages[0], pages[1])
        self.assertEqual(pages[0], pages[2])
        self.assertIn("não estão certos", pages[0])

    def test_the_classes_list_the_school_year_first_and_shows_no_other_teachers(self):
        self.log_in()
        headings = [h.text for h in self.driver.find_elements(By.CSS_SELECTOR, "main h2")]
        year, last = self.fixture["year"], self.fixture["lastYear"]
        self.assertEqual(headings, ["Ano letivo 20%02d/%s" % (int(year) - 1, year),
                                    "Ano letivo 20%02d/%s" % (int(last) - 1, last)])
        classes = [a.text for a in self.driver.find_elements(By.CSS_SELECTOR, "main tbody th a")]
        self.assertEqual(classes, ["5A", "6B"])
        row = self.driver.find_element(By.XPATH, "//tbody/tr[th/a='5A']")
        cells = [td.text for td in row.find_elements(By.TAG_NAME, "td")]
        # Six pupils; five reported in the last seven days (Bruno ten days ago, Álvaro never).
        self.assertEqual(cells[:2], ["6", "4"])

    def test_the_class_page_shows_every_name_as_text_and_sorts_by_its_columns(self):
        self.log_in()
        self.follow(self.driver.find_element(By.LINK_TEXT, "5A"), heading("Turma 5A"))
        # By number in class, the pupil without one last.
        self.assertEqual(self.names_in_table(), ['Rui O\'Neil "Tó"', "<b>Bruno</b> & Filhos", "Inês Conceição",
                                                 "@Sónia Dias", "=1+1 Zé", "Álvaro Magalhães"])
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "main b"), [])

        # Each order's page is known by the column its header marks as sorted.
        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Nome"), sorted_by("Nome", "ascending"))
        by_name = self.names_in_table()
        self.assertEqual(by_name[3:], ["Álvaro Magalhães", "Inês Conceição", 'Rui O\'Neil "Tó"'])
        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Nome"), sorted_by("Nome", "descending"))
        self.assertEqual(self.names_in_table(), list(reversed(by_name)))

        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Certas"), sorted_by("Certas", "descending"))
        self.assertIn("ordem=certas&sentido=desc", self.driver.current_url)
        self.assertEqual(self.names_in_table()[:2], ["Inês Conceição", "@Sónia Dias"])
        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Última resposta"),
                    sorted_by("Última resposta", "descending"))
        self.assertEqual(self.names_in_table()[0], "@Sónia Dias")
        self.assertEqual(self.names_in_table()[-1], "Álvaro Magalhães")

        cells = self.driver.find_elements(By.CSS_SELECTOR, ".grelha li")
        self.assertEqual(len(cells), 30)
        self.assertEqual(cells[0].get_attribute("title"), "Múltiplos de 3")
        self.assertEqual(cells[0].find_element(By.CLASS_NAME, "c").text, "5")
        self.assertEqual(cells[0].find_element(By.CLASS_NAME, "sr").get_attribute("textContent"),
                         "Questão 1 – Múltiplos de 3: 5 de 6 alunos")
        self.assertEqual(cells[29].find_element(By.CLASS_NAME, "c").text, "1")

        self.open("/professor/turmas/%d" % self.class_id("5A"), heading("Turma 5A"))
        self.screenshot("class-page-wide.png", WIDE)
        self.screenshot("class-page-phone.png", PHONE)

    def test_every_text_is_large_enough_and_contrasted_on_a_wide_and_a_phone_window(self):
        self.open("/professor", LOGIN_FORM)
        self.assert_readable("login")
        self.log_in()
        ines = self.pupil("ines.c")
        for size in (WIDE, PHONE):
            self.driver.set_window_size(*size)
            for path, title in (("/professor/turmas", "As minhas turmas"),
                                ("/professor/turmas/%d" % self.class_id("5A"), "Turma 5A"),
                                ("/professor/alunos/%d" % ines["id"], ines["name"])):
                self.open(path, heading(title))
                self.assert_readable("%s at %dx%d" % ((path,) + size))

    def test_every_page_is_valid_markup_with_the_private_headers(self):
        cookie = self.log_in()
        ines = self.pupil("ines.c")["id"]
        for path in ("/professor/turmas", "/professor/turmas/%d" % self.class_id("5A"),
                     "/professor/turmas/%d?ordem=nome&sentido=desc" % self.class_id("5A"),
                     "/professor/alunos/%d" % ines, "/professor/alunos/999999"):
            status, headers, html = self.platform.request("GET", path, cookie=cookie)
            self.assertIn(status, (200, 404), path)
            self.assert_valid_markup(html, path)
            self.assertIn("default-src 'self'", headers["content-security-policy"])
            self.assertNotIn("unsafe-inline", headers["content-security-policy"])
            self.assertEqual(headers["x-content-type-options"], "nosniff")
            self.assertEqual(headers["referrer-policy"], "same-origin")
            self.assertEqual(headers["cache-control"], "no-store")
            self.assertNotIn("<script", html)
        status, _, html = self.platform.request("GET", "/professor")
        self.assert_valid_markup(html, "/professor")

    def test_the_session_cookie_is_http_only_strict_and_kept_to_the_pages(self):
        self.log_in()
        cookie = self.driver.get_cookie("sessao")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")
        self.assertEqual(cookie["path"], "/professor")
        self.assertFalse(cookie["secure"])
        self.assertRegex(cookie["value"], "^[0-9a-f]{32}$")
        self.assertEqual(self.driver.execute_script("return document.cookie"), "")
        with self.platform.database() as db:
            stored = [row[0] for row in db.execute("SELECT token_hash FROM teacher_sessions")]
        self.assertNotIn(cookie["value"].encode(), stored)
        self.assertNotIn(bytes.fromhex(cookie["value"]), stored)

    def test_the_pupil_page_shows_the_counters_per_app_and_the_questions(self):
        self.log_in()
        self.open_pupil("ines.c")
        rows = self.driver.find_elements(By.CSS_SELECTOR, "section table tbody tr")
        self.assertEqual([r.find_element(By.TAG_NAME, "th").text for r in rows],
                         ["Múltiplos e Divisores", "Aplicação 5/7"])
        questions = self.driver.find_elements(By.CSS_SELECTOR, "ol.questoes li")
        self.assertEqual(len(questions), 30)
        def shown(question):
            return (question.find_element(By.CLASS_NAME, "titulo").text,
                    question.find_element(By.CLASS_NAME, "estado").text)
        self.assertEqual(shown(questions[9]), ("Questão 10 – m.m.c.(16, 24)", "respondida"))
        self.assertEqual(shown(questions[10]), ("Questão 11 – Divisível por 9", "por responder"))
        # A row from before first reports were recorded: no first date.
        self.open_pupil("carla.n")
        self.assertIn("Primeira resposta: —", self.main_text())

    def test_the_csv_holds_what_the_storage_holds(self):
        self.log_in()
        self.open("/professor/turmas/%d" % self.class_id("5A"), heading("Turma 5A"))
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.driver.find_element(By.LINK_TEXT, "Descarregar CSV").click()
        deadline = time.monotonic() + 10
        files = []
        while time.monotonic() < deadline:
            files = [f for f in os.listdir(self.downloads) if f.endswith(".csv")]
            if files:
                break
            time.sleep(0.1)
        self.assertEqual(len(files), 1, os.listdir(self.downloads))
        year = self.fixture["year"]
        self.assertEqual(files[0], "turma-5A-20%02d-%s.csv" % (int(year) - 1, year))
        with open(os.path.join(self.downloads, files[0]), "rb") as raw:
            data = raw.read()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        self.assertIn(b"\r\n", data)
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
        header, body = rows[0], rows[1:]
        self.assertEqual(header[:3], ["N.º", "Nome", "Utilizador"])
        self.assertEqual(header[9], "Questão 1 – Múltiplos de 3")
        self.assertEqual(len(header), 39)

        with self.platform.database() as db:
            stored = {}
            for user, name, number in db.execute(
                    "SELECT p.user_name, p.full_name, p.class_number FROM pupils p"
                    " WHERE p.class_id = ?", (self.class_id("5A"),)):
                totals = db.execute("SELECT COALESCE(SUM(right_answers), 0), COALESCE(SUM(answers), 0),"
                                    " COALESCE(SUM(runs), 0) FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                                    " WHERE p.user_name = ?", (user,)).fetchone()
                flags = db.execute("SELECT flags FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                                   " WHERE p.user_name = ? AND grp = 28 AND app = 28", (user,)).fetchone()
                stored[user] = (name, number, totals, flags[0].split(",") if flags else ["0"] * 30)
        self.assertEqual(sorted(r[2] for r in body), sorted(stored))
        for row in body:
            name, number, (right, answers, runs), flags = stored[row[2]]
            shown_name = "'" + name if name[0] in "=+-@" else name
            self.assertEqual(row[1], shown_name)
            self.assertEqual(row[0], str(number) if number else "")
            self.assertEqual(row[3:5], [str(right), str(answers)])
            self.assertEqual(row[6], str(runs))
            self.assertEqual(row[9:], flags)
        self.assertIn("'=1+1 Zé", [r[1] for r in body])

    def test_a_new_password_is_shown_once_and_ends_the_remembered_login(self):
        remembered = self.fixture["rememberedLogin"]
        relogin = {"action": "devolvePass", "usern": remembered["user"], "token": remembered["token"]}
        self.assertEqual(self.platform.script("gera_exames.php", relogin)["onome"], "Inês Conceição")

        self.log_in()
        self.open_pupil("ines.c")
        password = self.follow(self.driver.find_element(By.XPATH, "//button[.='Dar uma nova palavra-chave']"),
                               "//p[@class='segredo']/code").text
        self.assertRegex(password, "^.{12}$")

        self.assertEqual(self.platform.script("gera_exames.php", relogin)["onome"], "")
        login = {"action": "dpassword", "usern": "ines.c", "passw": password}
        self.assertEqual(self.platform.script("newSamdVelkar.php", login)["onome"], "Inês Conceição")
        self.follow(self.driver.find_element(By.LINK_TEXT, "Voltar à página do aluno"),
                    heading(self.pupil("ines.c")["name"]))
        self.assertNotIn(password, self.driver.page_source)

    def test_ending_a_pupils_sessions_refuses_their_remembered_logins(self):
        login = {"action": "dpassword", "usern": "rui.o", "passw": "senha-rui.o"}
        token = self.platform.script("newSamdVelkar.php", login)["token"]
        relogin = {"action": "devolvePass", "usern": "rui.o", "token": token}
        self.assertNotEqual(self.platform.script("gera_exames.php", relogin)["onome"], "")

        self.log_in()
        self.open_pupil("rui.o")
        self.follow(self.driver.find_element(By.XPATH, "//button[.='Terminar todas as sessões']"),
                    notice("Todas as sessões do aluno terminaram"))
        self.assertEqual(self.platform.script("gera_exames.php", relogin)["onome"], "")

    def test_another_teachers_classes_and_pupils_are_pages_that_do_not_exist(self):
        cookie = self.log_in("profA")
        self.open_pupil("ines.c")
        token = self.csrf()
        other_class = self.class_id("5C")
        beatriz = self.pupil("beatriz.s")["id"]
        before = self.stored_password_and_sessions("beatriz.s")
        missing = 999999
        for method, path in (("GET", "/professor/turmas/%d" % other_class),
                             ("GET", "/professor/turmas/%d/alunos.csv" % other_class),
                             ("GET", "/professor/alunos/%d" % beatriz),
                             ("POST", "/professor/alunos/%d/palavra-chave" % beatriz),
                             ("POST", "/professor/alunos/%d/sessoes" % beatriz),
                             ("GET", "/professor/turmas/%d" % missing),
                             ("POST", "/professor/alunos/%d/sessoes" % missing)):
            body = {"csrf": token} if method == "POST" else None
            status, _, html = self.platform.request(method, path, body, cookie=cookie)
            self.assertEqual(status, 404, path)
            self.assertNotIn("Beatriz", html, path)
            self.assertNotIn("5C", html, path)
        self.assertEqual(self.stored_password_and_sessions("beatriz.s"), before)

        # The same pages in the browser, and the other teacher's own view.
        self.open("/professor/turmas/%d" % other_class, heading("Página não encontrada"))
        self.driver.delete_all_cookies()
        self.log_in("profB")
        self.assertEqual([a.text for a in self.driver.find_elements(By.CSS_SELECTOR, "main tbody th a")], ["5C"])

    def test_a_form_without_its_sessions_token_changes_nothing(self):
        cookie = self.log_in()
        rui = self.pupil("rui.o")["id"]
        before = self.stored_password_and_sessions("rui.o")
        for body in ({}, {"csrf": "0" * 32}):
            status, _, _ = self.platform.request("POST", "/professor/alunos/%d/palavra-chave" % rui, body,
                                                 cookie=cookie)
            self.assertEqual(status, 403)
        self.assertEqual(self.stored_password_and_sessions("rui.o"), before)
        status, _, _ = self.platform.request("POST", "/professor/sair", {}, cookie=cookie)
        self.assertEqual(status, 403)
        status, _, _ = self.platform.request("GET", "/professor/turmas", cookie=cookie)
        self.assertEqual(status, 200, "the session lives on")

    def test_after_logging_out_the_back_button_shows_nothing_of_the_class(self):
        cookie = self.log_in()
        self.open("/professor/turmas/%d" % self.class_id("5A"), heading("Turma 5A"))
        self.assertIn("Inês Conceição", self.main_text())
        self.follow(self.driver.find_element(By.XPATH, "//button[.='Sair']"), notice("Saiu da área do professor"))
        self.assertIsNone(self.driver.get_cookie("sessao"))
        self.driver.back()
        # The class's address again, which now sends to the login without the notice.
        self.wait_for(LOGIN_FORM)
        self.assertNotIn("Inês Conceição", self.driver.page_source)
        status, headers, _ = self.platform.request("GET", "/professor/turmas", cookie=cookie)
        self.assertEqual((status, headers.get("location")), (303, "/professor"), "the old session has ended")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--screenshots", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
