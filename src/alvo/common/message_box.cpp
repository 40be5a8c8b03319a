#include "alvo/common/message_box.hpp"

#include <QMessageBox>
#include <QPointer>
#include <QString>

namespace corvel::alvo {

void message_info(int n, QWidget* parent) {
  QMessageBox boite(QMessageBox::Information,
                    QString::fromUtf8(kLegendeMessageInfo.data(),
                                      static_cast<qsizetype>(kLegendeMessageInfo.size())),
                    QString::fromStdString(texte_message_info(n)), QMessageBox::Ok, parent);
  boite.setWindowModality(Qt::ApplicationModal);
  boite.exec();
}

Informateur informateur_boite(QWidget* parent) {
  QPointer<QWidget> garde(parent);
  return [garde](int n) { message_info(n, garde.data()); };
}

}  // namespace corvel::alvo
