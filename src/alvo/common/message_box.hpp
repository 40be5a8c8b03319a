#pragma once
// Showing a numbered message in its box.
#include "alvo/common/message_info.hpp"

class QWidget;

namespace corvel::alvo {

// Shows message n in an application-modal information box captioned
// "Alvo vous informe !!!" and waits for the user. Numbers without a text show
// an empty box, as message 0 does.
void message_info(int n, QWidget* parent = nullptr);

// An Informateur that shows the box over `parent`.
Informateur informateur_boite(QWidget* parent = nullptr);

}  // namespace corvel::alvo
