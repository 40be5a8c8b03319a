#pragma once
// The main program's numbered messages: one table of texts shown in a box
// captioned "Alvo vous informe !!!". The lookup needs no window.
#include <functional>
#include <string>
#include <string_view>

namespace corvel::alvo {

inline constexpr std::string_view kLegendeMessageInfo = "Alvo vous informe !!!";

// Numbers the callers use.
inline constexpr int kMsgCarteNonValide = 1;
inline constexpr int kMsgPasDeCarte = 2;
inline constexpr int kMsgZoomMinimum = 5;
inline constexpr int kMsgZoomMaximum = 6;
inline constexpr int kMsgCarteParDefaut = 9;
inline constexpr int kMsgQuitterPoursuite = 22;

// Text of message n; empty for 0 and for numbers the table does not hold.
std::string texte_message_info(int n);

// Where a piece of the program reports a numbered message. The main window
// passes one that shows the box; tests pass one that records the numbers.
using Informateur = std::function<void(int numero)>;

}  // namespace corvel::alvo
