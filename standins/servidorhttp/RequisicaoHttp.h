#pragma once
// One request as the peer received it: the raw bytes, and the parts the tests look at.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <optional>

namespace httpsim {

struct RequisicaoHttp {
    QByteArray bruto; // every byte received, head and body
    QByteArray linha; // the request line, without its CR LF
    QByteArray metodo;
    QByteArray alvo; // as sent: a path for an origin, the absolute address for a proxy
    QList<std::pair<QByteArray, QByteArray>> cabecalhos; // in the order sent
    QByteArray corpo;

    // The value of the first header of that name (names compared without case).
    std::optional<QByteArray> Cabecalho(const QByteArray& nome) const;
};

// Reads the head of a request held in texto (up to the blank line); false when it is not a
// request line followed by headers.
bool LeCabeca(const QByteArray& cabeca, RequisicaoHttp& r);
// The Content-Length of the request (0 without one; -1 when it is not a number).
qint64 TamanhoCorpo(const RequisicaoHttp& r);

} // namespace httpsim
