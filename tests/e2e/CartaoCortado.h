#pragma once
// A card sale by keys whose closing the database does not take: the beans (8,49) paid by the
// demo's card network, the manager's stand-in (on a thread) approving; the printer closes the
// coupon and holds its answer while the database fails (its file made unwritable, or its
// server's process killed), so the commit fails and the operator is told that the closing
// waits. The card is then neither confirmed nor undone, and its voucher unprinted. Once the
// database is back the next item records the closing: what must hold then is read from the
// paper, the manager's record and the database, never from the program.
#include "CaixaTeclas.h"

#include "core/interfaces/ClassTef.h"
#include "standins/tefgerenciador/GerenciadorEmThread.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

namespace e2e {

class CartaoCortado {
public:
    CartaoCortado() = default;
    ~CartaoCortado();
    CartaoCortado(const CartaoCortado&) = delete;
    CartaoCortado& operator=(const CartaoCortado&) = delete;

    // The till with its dial TEF manager switched on, opened by `abre` (the embedded demo, or a
    // database on a server), and the card sale cut by `corta`. `consulta` reads the till's
    // database over a connection of the test's own.
    void Prepara(const std::function<void(CaixaTeclas&)>& abre, std::function<QList<Linha>(const QString&)> consulta);
    void Corta(const std::function<void()>& corta);

    // The closing recorded by the next item (the beans again), with the voucher printed: the
    // card is confirmed for its coupon, and the item goes into the next coupon.
    void GravadoConfirmaPeloItemSeguinte();
    // ... by the till's watch, nothing typed: the same, and the next item sells in a new coupon.
    void GravadoConfirmaPelaVigia();
    // ... with the voucher refused and the retry declined: the card is undone, the operator told
    // which coupon it paid and what to do now, and its row marked cancelled.
    void GravadoDesfazComComprovanteRecusado();
    // The next coupon paid by card: its own request, confirmed for its own coupon; then the Z,
    // with nothing pending.
    void ProximoCartaoEZ();
    // The till left before the closing was recorded, and started again: the start undoes the
    // card, naming its coupon, and records the closing from its note, whose message files no
    // card document for the back office (the card paid nothing).
    void DesfeitoNoInicioSeguinte();

    QStringList Operacoes() const { return dial_.Operacoes(); }
    QString Campo(int requisicao, const QString& campo) const;

    CaixaTeclas caixa;

private:
    // The card confirmed for its coupon, whose voucher is on paper after it.
    void ConfirmadoComComprovante();
    bool Tomou(qsizetype n) const;
    QStringList Cartoes() const;

    std::function<QList<Linha>(const QString&)> consulta_;
    tefsim::GerenciadorTef dial_{caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL/REQ")),
                                 caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL/RESP"))};
    tefsim::GerenciadorEmThread emThread_{dial_};
    // The result window the program opens while the voucher prints.
    AbreJanelaMensagemTef janelaAnterior_;
    qsizetype papelAntes_ = 0;
};

} // namespace e2e
