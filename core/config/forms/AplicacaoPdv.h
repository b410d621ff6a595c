#pragma once
// The till's application object: every event passes here first. Text the database cannot
// hold is refused before any box takes it, and an exception that left an event handler, a
// slot or a timer goes to the last guard (GuardaEventos) instead of ending the process.
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>

#include <memory>

class TAplicacaoPdv : public QApplication {
public:
    TAplicacaoPdv(int& argc, char** argv);

    bool notify(QObject* alvo, QEvent* evento) override;

private:
    std::unique_ptr<QTranslator> traducaoQt_;
};
