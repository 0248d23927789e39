#!/usr/bin/python3
"""The teachers' pages in a real browser: headless Chromium through Debian's
chromedriver, against the real service on a free loopback port, once on
SQLite and once on PostgreSQL (a schema of its own on the tests' throwaway
server), each on a fresh database that seed_teacher_pages fills and on
which class 5A then has its lesson (lesson.py): answers reported straight
to the platform, some days after they were given, and answers given on a
shared tablet through the real app, offline four days ago and delivered
today through its outbox, before a second pupil answers on it. Checks what
a teacher sees and does (log in, classes, a class sorted by its columns, a
pupil, the CSV against the database, a new password, ended sessions,
logging out and the back button), what another teacher must never see or
change, that the teacher's own browser gets in while guesses from another
have limited her code, and every figure of the class page and the pupils' pages against
what the class answered (figures_tests.py). Markup is checked with tidy;
screenshots of a class page and a pupil's page on a wide and a phone-sized
window are left in the folder given with --screenshots, one folder per
database. After every click or address that loads a page, the test waits
for what that page shows. The service's data, the tablet's folder, the
downloads and Chromium's profile are in one temporary folder, removed at the
end whether the tests pass or not.

  teacher_pages_test.py --server PATH --seed PATH --app PATH --screenshots DIR [--postgres RECORD]

Without --postgres (the record of scripts/throwaway-postgres.sh), the tests
on PostgreSQL fail: they are never skipped.
"""

import argparse
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.wait import WebDriverWait

import class_answers as answers
import lesson
from browser_support import (LOGIN_FORM, PHONE, WIDE, Database, Driver, Platform, heading, notice, sorted_by,
                             start_browser)
from figures_tests import FigureTests

ARGS = None

# How long a page may take to come: the login and a new password are
# answered after a password hash, which on a busy 2-core machine can be slow.
PAGE_WAIT = 30


class TeacherPages(FigureTests):
    """The tests, on the database of BACKEND ("sqlite" or "postgres")."""

    BACKEND = None

    @classmethod
    def setUpClass(cls):
        # Class clean-ups run last first, and also when this set-up fails:
        # the browser quits, then its profile and downloads go with the folder.
        cls.folder = tempfile.mkdtemp(prefix="velkaria-browser-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        if cls.BACKEND == "postgres" and not ARGS.postgres:
            raise RuntimeError("no PostgreSQL server for the tests: give --postgres RECORD")
        database = Database(cls.BACKEND, os.path.join(cls.folder, "platform"), ARGS.postgres)
        cls.platform = Platform(ARGS.server, ARGS.seed, database)
        cls.addClassCleanup(cls.platform.stop)
        cls.fixture = cls.platform.fixture
        cls.truth = lesson.give_the_lesson(cls.platform, ARGS.app, cls.folder)
        cls.downloads = os.path.join(cls.folder, "downloads")
        os.makedirs(cls.downloads)
        cls.chromedriver = Driver(os.path.join(cls.folder, "chromedriver.log"))
        cls.addClassCleanup(cls.chromedriver.stop)
        cls.driver = start_browser(cls.chromedriver, os.path.join(cls.folder, "chromium"), cls.downloads)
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

    def wait_for(self, shows, browser=None):
        """The first element at the XPath shows, once a page that has it has come."""
        browser = browser or self.driver
        try:
            return WebDriverWait(browser, PAGE_WAIT).until(lambda d: d.find_elements(By.XPATH, shows))[0]
        except TimeoutException:
            headings = [h.text for h in browser.find_elements(By.TAG_NAME, "h1")]
            self.fail("no page showing %s came in %d s; at %s, headed %s"
                      % (shows, PAGE_WAIT, browser.current_url, headings))

    def log_in(self, code="profA"):
        self.submit_login(self.driver, code, self.fixture["teachers"][code]["password"], heading("As minhas turmas"))
        return self.driver.get_cookie("sessao")["value"]

    def submit_login(self, browser, code, password, shows):
        """Fills the login form in the browser and waits for the page that shows shows."""
        browser.get(self.platform.base + "professor")
        self.wait_for(LOGIN_FORM, browser)
        browser.find_element(By.ID, "codigo").send_keys(code)
        browser.find_element(By.ID, "palavra-chave").send_keys(password)
        browser.find_element(By.CSS_SELECTOR, "main button[type=submit]").click()
        return self.wait_for(shows, browser)

    def another_browser(self, name):
        """A browser of its own (another profile, so other cookies), quit when the test ends."""
        browser = start_browser(self.chromedriver, os.path.join(self.folder, name), self.downloads)
        self.addCleanup(browser.quit)
        return browser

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
        rows = self.platform.database.rows
        hash_, = rows("SELECT password_hash FROM pupils WHERE user_name = ?", (user,))[0]
        sessions, = rows("SELECT COUNT(*) FROM sessions s JOIN pupils p ON p.id = s.pupil_id"
                         " WHERE p.user_name = ?", (user,))[0]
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
        """The whole page at the window's width, in this database's folder of screenshots."""
        folder = os.path.join(ARGS.screenshots, self.BACKEND)
        os.makedirs(folder, exist_ok=True)
        self.driver.set_window_size(*size)
        # The whole page: the window grows by what the page is taller than its viewport.
        extra = self.driver.execute_script(
            "return document.documentElement.scrollHeight - document.documentElement.clientHeight")
        self.driver.set_window_size(size[0], min(size[1] + max(extra, 0), 6000))
        self.driver.save_screenshot(os.path.join(folder, name))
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

    def test_the_class_page_shows_every_name_as_text_and_sorts_by_its_columns(self):
        truth = self.truth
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

        def by(key):
            """The class's order, then the column's, the largest first; pupils without a value last."""
            order = sorted(answers.CLASS, key=lambda u: (answers.CLASS_NUMBERS[u] == 0, answers.CLASS_NUMBERS[u]))
            valued = sorted((u for u in order if key(u) is not None), key=key, reverse=True)
            return [self.pupil(u)["name"] for u in valued + [u for u in order if key(u) is None]]

        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Certas"), sorted_by("Certas", "descending"))
        self.assertIn("ordem=certas&sentido=desc", self.driver.current_url)
        self.assertEqual(self.names_in_table(), by(lambda u: truth.counters(u)[0]))
        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Sessões"), sorted_by("Sessões", "descending"))
        self.assertEqual(self.names_in_table(), by(lambda u: truth.counters(u)[2]))
        self.follow(self.driver.find_element(By.PARTIAL_LINK_TEXT, "Última resposta"),
                    sorted_by("Última resposta", "descending"))
        self.assertEqual(self.names_in_table(), by(truth.last_answer))
        self.assertEqual(self.names_in_table()[-1], "Álvaro Magalhães")

    def test_screenshots_of_the_class_page_and_a_pupils_page_wide_and_on_a_phone(self):
        self.log_in()
        self.open("/professor/turmas/%d" % self.class_id("5A"), heading("Turma 5A"))
        self.screenshot("class-page-wide.png", WIDE)
        self.screenshot("class-page-phone.png", PHONE)
        self.open_pupil("ines.c")
        self.screenshot("pupil-page-wide.png", WIDE)
        self.screenshot("pupil-page-phone.png", PHONE)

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

    def test_guesses_from_one_browser_leave_the_teacher_in_from_her_own_but_not_from_a_third(self):
        code, password = "profC", self.fixture["teachers"]["profC"]["password"]
        refused = notice("não estão certos")
        # Her own browser, where she logged in before: it keeps the device cookie.
        self.submit_login(self.driver, code, password, heading("As minhas turmas"))
        device = self.driver.get_cookie("dispositivo-" + code)
        self.assertIsNotNone(device)
        self.assertTrue(device["httpOnly"])
        self.assertEqual(device["sameSite"], "Strict")
        self.assertEqual(device["path"], "/professor")
        self.assertGreater(device["expiry"], time.time() + 300 * 24 * 3600)
        self.driver.delete_cookie("sessao")

        guesser = self.another_browser("chromium-guesser")
        for guess in range(5):
            self.submit_login(guesser, code, "adivinha-%d" % guess, refused)
        self.submit_login(guesser, code, password, refused)

        self.submit_login(self.driver, code, password, heading("As minhas turmas"))
        third = self.another_browser("chromium-third")
        self.submit_login(third, code, password, refused)
        self.assertIsNone(third.get_cookie("sessao"))

    def test_the_session_cookie_is_http_only_strict_and_kept_to_the_pages(self):
        self.log_in()
        cookie = self.driver.get_cookie("sessao")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")
        self.assertEqual(cookie["path"], "/professor")
        self.assertFalse(cookie["secure"])
        self.assertRegex(cookie["value"], "^[0-9a-f]{32}$")
        self.assertEqual(self.driver.execute_script("return document.cookie"), "")
        hex_of = "hex(token_hash)" if self.BACKEND == "sqlite" else "encode(token_hash, 'hex')"
        stored = [row[0].lower() for row in self.platform.database.rows("SELECT %s FROM teacher_sessions" % hex_of)]
        self.assertEqual(len(stored[0]), 64, "a hash of 32 bytes")
        self.assertNotIn(cookie["value"].encode().hex(), stored)
        self.assertNotIn(cookie["value"], stored)

    def test_the_pupil_page_shows_the_counters_per_app_and_the_questions(self):
        self.log_in()
        self.open_pupil("ines.c")
        rows = self.driver.find_elements(By.CSS_SELECTOR, "section[aria-labelledby=respostas] table tbody tr")
        self.assertEqual([r.find_element(By.TAG_NAME, "th").text for r in rows],
                         ["Múltiplos e Divisores", "Aplicação 5/7"])
        questions = self.driver.find_elements(By.CSS_SELECTOR, "ol.questoes li")
        self.assertEqual(len(questions), 30)
        def shown(question):
            return (question.find_element(By.CLASS_NAME, "titulo").text,
                    question.find_element(By.CLASS_NAME, "estado").text)
        self.assertEqual(shown(questions[1]), ("Questão 2 – Divisível por 3?", "errada à primeira"))
        self.assertEqual(shown(questions[10]), ("Questão 11 – Divisível por 9", "por tentar"))
        self.assertNotIn("✓", questions[1].text, "never a ✓ for a wrong answer")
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

        rows = self.platform.database.rows
        stored = {}
        for user, name, number in rows("SELECT user_name, full_name, class_number FROM pupils"
                                       " WHERE class_id = %d" % self.class_id("5A")):
            totals = rows("SELECT COALESCE(SUM(right_answers), 0), COALESCE(SUM(answers), 0),"
                          " COALESCE(SUM(runs), 0) FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                          " WHERE p.user_name = ?", (user,))[0]
            flags = rows("SELECT flags FROM progress g JOIN pupils p ON p.id = g.pupil_id"
                         " WHERE p.user_name = ? AND grp = 28 AND app = 28", (user,))
            stored[user] = (name, number, totals, flags[0][0].split(",") if flags else ["0"] * 30)
        self.assertEqual(sorted(r[2] for r in body), sorted(stored))
        for row in body:
            name, number, (right, total, runs), flags = stored[row[2]]
            shown_name = "'" + name if name[0] in "=+-@" else name
            self.assertEqual(row[1], shown_name)
            self.assertEqual(row[0], number or "")
            self.assertEqual(row[3:5], [right, total])
            self.assertEqual(row[6], runs)
            last = self.truth.last_answer(row[2])
            self.assertEqual(row[8], answers.iso_day(last) if last else "", "the day of the last answer")
            self.assertEqual(row[9:], flags)
        self.assertEqual(header[6:9], ["Sessões", "Primeira resposta", "Última resposta"])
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


class OnSqlite(TeacherPages, unittest.TestCase):
    BACKEND = "sqlite"


class OnPostgres(TeacherPages, unittest.TestCase):
    BACKEND = "postgres"


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--postgres")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
