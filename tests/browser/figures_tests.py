"""The figures of the class page and the pupils' pages against what class 5A
really answered (class_answers.py works every figure out from the answers
alone): the questions most missed at the first try, the pupils with no
answer in the last seven days, the answers per week, every question's
first tries, the pupils against the questions, level 1 by exercise type,
the pupils' totals and, for every pupil, their days, questions and types.
A mixin of the tests of teacher_pages_test.py, which give the lesson."""

import os
import time

from selenium.webdriver.common.by import By

import class_answers as answers
from browser_support import PHONE, WIDE, heading

SOURCE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def lines_of(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as text:
        return [line for line in text.read().splitlines() if line]


QUESTION_LABELS = lines_of("layout/texts/level3/selector.txt")
TYPE_NAMES = lines_of("server/teacher/exercise_types.txt")
MONTHS = ["jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"]
DAY_NAMES = ["segunda", "terça", "quarta", "quinta", "sexta", "sábado", "domingo"]
SIGNS = {"certa": "✓", "errada": "✗", "por-tentar": "–", "sem-registo": "?"}
WORDS = {"certa": "certa à primeira", "errada": "errada à primeira", "por-tentar": "por tentar",
         "sem-registo": "respondida, sem resultado registado"}


def question_title(number):
    return QUESTION_LABELS[number - 1].split(" – ", 1)[1]


def pupils_phrase(count):
    return "%d aluno" % count if count == 1 else "%d alunos" % count


def answers_phrase(count):
    return "%d resposta" % count if count == 1 else "%d respostas" % count


class FigureTests:
    def open_class(self):
        self.open("/professor/turmas/%d" % self.class_id("5A"), heading("Turma 5A"))

    def texts(self, css, within=None):
        return [e.text for e in (within or self.driver).find_elements(By.CSS_SELECTOR, css)]

    def rows_of(self, css):
        """Each row of the table: its heading cell's text, then its cells'."""
        return [[row.find_element(By.TAG_NAME, "th").text] + [td.text for td in row.find_elements(By.TAG_NAME, "td")]
                for row in self.driver.find_elements(By.CSS_SELECTOR, css + " tbody tr")]

    def test_the_class_page_names_the_questions_most_missed_and_who_has_not_answered_this_week(self):
        truth = self.truth
        self.log_in()
        self.open_class()
        counts = truth.question_counts()
        expected = ["%s %d de 6 alunos %s à primeira" % (QUESTION_LABELS[q - 1], counts[q]["errada"],
                                                          "errou" if counts[q]["errada"] == 1 else "erraram")
                    for q in truth.most_missed()]
        self.assertEqual(len(expected), 5, "the lesson misses more than five questions")
        self.assertEqual(self.texts(".mais-erradas li"), expected)

        since = answers.midnight(6, truth.now)
        quiet = truth.quiet()
        self.assertEqual(quiet, ["bruno.b", "ze.fonseca", "alvaro.m"],
                         "Zé's answers arrived today, but were given nine days ago")
        section = self.driver.find_element(By.XPATH, "//section[h2[@id='parados']]")
        self.assertIn("%s sem nenhuma resposta desde %s:" % (pupils_phrase(len(quiet)), answers.day(since)),
                      section.text)
        shown = []
        for user in quiet:
            last = truth.last_answer(user)
            said = "(última resposta a %s)" % answers.day(last) if last else "(ainda não respondeu)"
            shown.append(self.pupil(user)["name"] + " " + said)
        self.assertEqual(self.texts(".parados li"), shown)

    def test_the_class_page_draws_the_answers_of_the_last_eight_weeks(self):
        weeks = self.truth.weeks()
        self.log_in()
        self.open_class()
        bars = self.driver.find_elements(By.CSS_SELECTOR, "svg.barras g")
        self.assertEqual(len(bars), 8)
        tallest = max(1, max(n for _, n in weeks))
        for bar, (monday, count) in zip(bars, weeks):
            self.assertEqual(bar.find_element(By.CSS_SELECTOR, "text.valor").text, str(count))
            label = (bar.find_element(By.CSS_SELECTOR, "text.rotulo").text,
                     bar.find_element(By.CSS_SELECTOR, "text.sub-rotulo").text)
            self.assertEqual(label, (str(time.localtime(monday).tm_mday), MONTHS[time.localtime(monday).tm_mon - 1]))
            self.assertEqual(bar.find_element(By.TAG_NAME, "title").get_attribute("textContent"),
                             "Semana de %s: %s" % (answers.day(monday), answers_phrase(count)))
            height = int(bar.find_element(By.TAG_NAME, "rect").get_attribute("height"))
            drawn = (count * 140 + tallest // 2) // tallest
            self.assertEqual(height, max(drawn, 2) if count else 0, answers.day(monday))
        self.assertGreater(sum(1 for _, n in weeks if n), 3, "the lesson fills several weeks")
        caption = self.driver.find_element(By.CSS_SELECTOR, ".grafico figcaption").text
        self.assertIn("Ao todo, %s." % answers_phrase(sum(n for _, n in weeks)), caption)
        self.assertIn("pelo dia em que cada aluno respondeu", caption)
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "script"), [])

    def test_the_class_page_shows_each_question_at_the_first_try_with_its_title(self):
        counts = self.truth.question_counts()
        self.log_in()
        self.open_class()
        expected = [["%d %s" % (q, question_title(q)), str(counts[q]["certa"]), str(counts[q]["errada"]),
                     str(counts[q]["por-tentar"]), str(counts[q]["sem-registo"])] for q in range(1, 31)]
        self.assertEqual(self.rows_of("table.questoes-turma"), expected)
        heads = self.texts("table.questoes-turma thead th")
        self.assertEqual(heads, ["Questão", "Certas à primeira", "Erradas à primeira", "Por tentar",
                                 "Sem resultado registado"])
        # Every question has its pupils somewhere.
        for q in range(1, 31):
            self.assertEqual(sum(counts[q].values()), 6)

    def test_the_matrix_gives_every_pupil_against_every_question_a_sign_and_a_colour(self):
        truth = self.truth
        self.log_in()
        self.open_class()
        rows = self.driver.find_elements(By.CSS_SELECTOR, "table.matriz tbody tr")
        order = sorted(answers.CLASS, key=lambda u: (answers.CLASS_NUMBERS[u] == 0, answers.CLASS_NUMBERS[u]))
        self.assertEqual([r.find_element(By.TAG_NAME, "th").text for r in rows],
                         [self.pupil(u)["name"] for u in order])
        for row, user in zip(rows, order):
            states = truth.first_tries(user)
            cells = row.find_elements(By.TAG_NAME, "td")
            self.assertEqual(len(cells), 30)
            for q, cell in enumerate(cells, start=1):
                state = states.get(q, "por-tentar")
                self.assertEqual(cell.get_attribute("class"), state, "%s, question %d" % (user, q))
                self.assertEqual(cell.find_element(By.CSS_SELECTOR, "[aria-hidden]").text, SIGNS[state])
                self.assertEqual(cell.find_element(By.CLASS_NAME, "sr").get_attribute("textContent"), WORDS[state])
        # Never a ✓ for a wrong answer: Rui's question 2 was right, Inês's wrong at first.
        self.assertEqual(truth.first_tries("rui.o")[2], "certa")
        self.assertEqual(truth.first_tries("ines.c")[2], "errada")
        self.assertEqual(truth.first_tries("bruno.b")[1], "sem-registo")
        legend = [t.replace("\n", "") for t in self.texts("section[aria-labelledby=matriz] .legenda li")]
        self.assertEqual(legend, ["✓certa à primeira", "✗errada à primeira", "–por tentar",
                                  "?respondida, sem resultado registado"])
        # On a phone each pupil is a card of numbered cells.
        self.driver.set_window_size(*PHONE)
        cell = self.driver.find_element(By.CSS_SELECTOR, "table.matriz tbody tr td")
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(arguments[0], '::before').content", cell), '"1"')
        width = self.driver.execute_script("return document.documentElement.scrollWidth")
        self.assertLessEqual(width, PHONE[0], "the matrix fits a phone's width")
        self.driver.set_window_size(*WIDE)
        table = self.driver.find_element(By.CSS_SELECTOR, "table.matriz")
        box = self.driver.find_element(By.CSS_SELECTOR, "main").rect
        self.assertLessEqual(table.rect["width"], box["width"], "the matrix fits a wide screen without scrolling")

    def test_level_one_by_exercise_type_on_the_class_page_and_each_pupils(self):
        truth = self.truth

        def expected(tallies):
            return [["%d %s" % (t, TYPE_NAMES[t - 1]), str(tallies[t][0]), str(tallies[t][1]),
                     answers.share(tallies[t][1], tallies[t][0])] for t in range(1, 12)]

        self.log_in()
        self.open_class()
        self.assertEqual(self.rows_of("section[aria-labelledby=nivel1] table"), expected(truth.types(answers.CLASS)))
        for user in answers.CLASS:
            self.open_pupil(user)
            self.assertEqual(self.rows_of("section[aria-labelledby=nivel1] table"), expected(truth.types([user])),
                             user)

    def test_the_pupils_table_counts_answers_and_sessions_and_dates_the_last_answer_when_it_was_given(self):
        truth = self.truth
        self.log_in()
        self.open_class()
        by_name = {}
        for row in self.rows_of("table.ordenavel"):
            by_name[row[0]] = row[1:]
        for user in answers.CLASS:
            right, total, runs = truth.counters(user)
            last = truth.last_answer(user)
            number = answers.CLASS_NUMBERS[user]
            self.assertEqual(by_name[self.pupil(user)["name"]],
                             [str(number) if number else "—", user, str(right), str(total),
                              answers.share(right, total), str(runs), answers.day(last) if last else "—"], user)
        # Two pupils on one tablet: each counts the run they answered in.
        self.assertEqual(truth.counters("sonia.d")[2], 1)
        self.assertEqual(truth.counters("rui.o")[2], 1)
        # Rui's answers were given four days ago, offline, and arrived today.
        self.assertEqual(answers.day(truth.last_answer("rui.o")),
                         answers.day(answers.midnight(answers.TABLET_DAYS_AGO, truth.now)))

    def test_each_pupil_page_shows_the_days_the_questions_and_the_dates_of_their_answers(self):
        truth = self.truth
        self.log_in()
        for user in answers.CLASS:
            self.open_pupil(user)
            monday, days = truth.days(user, 4)
            rows = self.driver.find_elements(By.CSS_SELECTOR, "table.dias tbody tr")
            self.assertEqual(len(rows), 4, user)
            shown = []
            for row in rows:
                for cell in row.find_elements(By.TAG_NAME, "td"):
                    if "futuro" not in cell.get_attribute("class"):
                        shown.append(cell.get_attribute("textContent"))
            self.assertEqual(shown, ["%s, %s: %d" % (DAY_NAMES[i % 7], answers.day_and_month(start), n)
                                     for i, (start, n) in enumerate(days)], user)
            self.assertEqual(rows[0].find_element(By.TAG_NAME, "th").text, answers.day_and_month(monday))
            total = sum(n for _, n in days)
            self.assertIn("(%s ao todo)" % answers_phrase(total), self.main_text(), user)

            states = truth.first_tries(user)
            items = self.driver.find_elements(By.CSS_SELECTOR, "ol.questoes li")
            self.assertEqual(len(items), 30)
            for q, item in enumerate(items, start=1):
                state = states.get(q, "por-tentar")
                self.assertEqual(item.get_attribute("class"), state, "%s, question %d" % (user, q))
                self.assertEqual(item.find_element(By.CLASS_NAME, "titulo").text, QUESTION_LABELS[q - 1])
                self.assertEqual(item.find_element(By.CLASS_NAME, "estado").text, WORDS[state])
                self.assertEqual(item.find_element(By.CLASS_NAME, "sinal").text, SIGNS[state])
            tally = [sum(1 for q in range(1, 31) if states.get(q, "por-tentar") == s)
                     for s in ("certa", "errada", "por-tentar")]
            totals = self.driver.find_element(By.CSS_SELECTOR, "p.totais").text
            self.assertTrue(totals.startswith("%d certas à primeira · %d erradas à primeira · %d por tentar" % tuple(tally)),
                            totals)
            last = truth.last_answer(user)
            self.assertIn("Última resposta: %s" % (answers.day(last) if last else "—"), self.main_text(), user)
        # The second pupil on the tablet answered today, the first four days ago.
        self.open_pupil("sonia.d")
        today = self.driver.find_element(By.CSS_SELECTOR, "table.dias td.hoje")
        self.assertTrue(today.get_attribute("textContent").endswith(": %d" % len(answers.SONIA_ON_TABLET)))

    def test_the_classes_page_counts_the_pupils_who_answered_this_week_by_when_they_answered(self):
        truth = self.truth
        self.log_in()
        row = self.driver.find_element(By.XPATH, "//tbody/tr[th/a='5A']")
        right = sum(truth.counters(u)[0] for u in answers.CLASS)
        total = sum(truth.counters(u)[1] for u in answers.CLASS)
        self.assertEqual([td.text for td in row.find_elements(By.TAG_NAME, "td")],
                         ["6", str(truth.active()), answers.share(right, total)])
        self.assertIn("Alunos com respostas nos últimos 7 dias", self.texts("thead th"))

    def test_the_print_view_keeps_the_titles_the_class_the_school_year_and_the_date(self):
        self.log_in()
        self.open_class()
        self.driver.execute("executeCdpCommand", {"cmd": "Emulation.setEmulatedMedia", "params": {"media": "print"}})
        try:
            def shown(css):
                return [e for e in self.driver.find_elements(By.CSS_SELECTOR, css) if e.is_displayed()]
            self.assertEqual(shown(".trilho") + shown(".acoes") + shown(".quem form") + shown(".rodape"), [])
            main = self.main_text()
            year = self.fixture["year"]
            self.assertIn("Turma 5A", main)
            self.assertIn("Ano letivo 20%02d/%s" % (int(year) - 1, year), main)
            self.assertIn("Situação a %s às" % answers.day(self.truth.now), main)
            for q in range(1, 31):
                self.assertIn("%d %s" % (q, question_title(q)), main)
            for name in TYPE_NAMES:
                self.assertIn(name, main)
        finally:
            self.driver.execute("executeCdpCommand", {"cmd": "Emulation.setEmulatedMedia", "params": {"media": ""}})
