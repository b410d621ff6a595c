/*
 * Keeps the port's owner as one word in a small file whose name is the state file's path plus a
 * suffix. Each query reads the file again, so a change made through one library is seen by the
 * other. Calls that bypass the printer are logged against that same state path.
 */
#include "standins/epson/PortaEpson.h"

#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace epson {
namespace {

QString CaminhoMarca()
{
    return simecf::CaminhoEstado() + QStringLiteral(".porta-epson");
}

} // namespace

// A missing, unreadable or unknown mark counts as a free port.
DonoPorta DonoDaPorta()
{
    QFile f(CaminhoMarca());
    if (!f.open(QIODevice::ReadOnly))
        return DonoPorta::Nenhum;
    const QByteArray dono = f.readAll().trimmed();
    if (dono == "fiscal")
        return DonoPorta::Fiscal;
    if (dono == "protocolo")
        return DonoPorta::Protocolo;
    return DonoPorta::Nenhum;
}

void DefineDonoDaPorta(DonoPorta dono)
{
    if (dono == DonoPorta::Nenhum) {
        QFile::remove(CaminhoMarca());
        return;
    }
    // QSaveFile replaces the mark only at commit(), so a reader never meets half a word.
    QSaveFile f(CaminhoMarca());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(dono == DonoPorta::Fiscal ? "fiscal" : "protocolo");
        f.commit();
    }
}

int RegistraSemImpressora(const char* funcao, const QJsonArray& argumentos, int codigo)
{
    try {
        simecf::RegistraChamada(simecf::CaminhoEstado(), QLatin1String(funcao), argumentos, codigo);
    } catch (const std::exception&) {
        // The log only helps the tests; the call stands without it.
    }
    return codigo;
}

} // namespace epson
