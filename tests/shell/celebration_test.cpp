// The short "well done" after an answer: Pipo with stars and a word for a
// right one, a gentle word for a wrong one, gone within a second and never
// in the way of the pointer or the keys.
#include <gtest/gtest.h>

#include "stage/text_field.h"
#include "support/harness.h"

TEST(Celebration, PipoReactsToEachAnswerForUnderASecondWithoutTakingInput) {
    struct Case {
        bool right;
        const char* word;
        bool stars;
    } cases[] = {{true, "Muito bem!", true}, {false, "Boa tentativa!", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        support::Harness app;
        app.toMenu();
        app.enter("nivel1");
        auto& party = app.at<stage::Clip>("celebracao");
        EXPECT_FALSE(party.visible());
        app.shell().reportAnswer(wire::level1Exercise(1), c.right);
        app.advance(0.3);
        EXPECT_TRUE(party.onStage());
        EXPECT_EQ(app.at<stage::TextField>("celebracao.palavra").text(), c.word);
        for (const char* star : {"celebracao.estrela1", "celebracao.estrela2", "celebracao.estrela3"})
            EXPECT_EQ(app.at(star).visible(), c.stars) << star;
        // Whatever lies beneath still takes the pointer there.
        const stage::Point centre = party.get<stage::Node>("pipo").stageBounds().centre();
        stage::Node* hit = app.stage().input().hitTest(centre);
        for (stage::Node* n = hit; n; n = n->parent()) EXPECT_NE(n, &party) << "the celebration took the pointer";
        app.advance(0.6);
        EXPECT_FALSE(party.visible()) << "gone within a second";
    }
}
