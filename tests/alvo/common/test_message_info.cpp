#include <gtest/gtest.h>

#include "alvo/common/message_info.hpp"

namespace corvel::alvo {
namespace {

struct Cas {
  int numero;
  const char* texte;
};

class TexteMessage : public ::testing::TestWithParam<Cas> {};

TEST_P(TexteMessage, NumberedMessageShowsItsExactText) {
  EXPECT_EQ(texte_message_info(GetParam().numero), GetParam().texte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TexteMessage,
    ::testing::Values(Cas{1, "Carte en base de données non valide"}, Cas{5, "Vous êtes en zoom minimum"},
                      Cas{6, "Vous êtes en zoom maximum"},
                      Cas{9, "Carte par défaut non trouvée. Activez la fonction \"Ouvrir une carte\""},
                      Cas{22, "Veuillez quitter le mode poursuite pour effectuer cette opération"},
                      Cas{29, "Pas d'information sur les marées"},
                      // Unused numbers and 0 are empty, never another message's text.
                      Cas{0, ""}, Cas{8, ""}, Cas{10, ""}, Cas{13, ""}, Cas{30, ""}, Cas{-1, ""}));

TEST(LegendeMessage, CaptionIsTheProgramsOwn) { EXPECT_EQ(kLegendeMessageInfo, "Alvo vous informe !!!"); }

}  // namespace
}  // namespace corvel::alvo
