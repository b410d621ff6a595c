/*
 * Makes the register file of a movement day and keeps a note of each one that failed.
 * GeraRegistroDoDia loops over TentaGerar, which returns an empty text when there is nothing to
 * retry and the reason otherwise; the reason leads to a note in the settings file and a question
 * to the operator. GeraRegistrosPendentes reads those notes back and sends each through the same
 * loop, so a retry at start-up behaves like the first attempt. The writer is a replaceable
 * function held for the whole run.
 */
#include "core/controle/RegistroDoDia.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <exception>
#include <memory>

namespace {

// One key per pending file, "yyyyMMdd_machine", so that noting or clearing one file is one
// atomic write of the settings file and never touches another.
const QString kSecaoPendentes = QStringLiteral("REDUCAO_Z_ARQUIVOS");

// Being local to the function, the writer is constructed at the first call, so it can be installed
// even while other units are still initialising their statics. It starts empty, which TentaGerar
// tests before calling it.
GravaArquivosAnexoVI& Gravacao()
{
    static GravaArquivosAnexoVI gravacao;
    return gravacao;
}

plataforma::WinIniFile IniPendentes()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
}

// Machine 1 on 5 March 2024 gives "20240305_1". GeraRegistrosPendentes splits the key at the first
// underscore, so both must change together.
QString ChavePendente(const QDate& movimento, int maquina)
{
    return movimento.toString(QStringLiteral("yyyyMMdd")) + u'_' + QString::number(maquina);
}

QString TextoDataMovimento(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Empty when the file was made (`gerado`) or there is nothing to make it with; else why not.
QString TentaGerar(const QDate& movimento, int maquina, bool& gerado)
{
    gerado = false;
    // The day's printed documents must all be in the file: those still noted go first.
    if (const QString pendentes = RegistraDocumentosAnotados(); !pendentes.isEmpty())
        return QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado: documentos já impressos ainda "
                              "não foram gravados no banco de dados.\r")
               + pendentes;
    std::unique_ptr<TColecaoAnexoVI> registro;
    try {
        // The same day is passed as both ends of the period, so the register covers that day
        // alone.
        registro = DmPdvFisc()->MontaAnexoVI(maquina, movimento, movimento);
    } catch (const std::exception& e) {
        return QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado:\r") + QString::fromUtf8(e.what());
    }
    // An empty answer with gerado still false becomes SemArquivo: the operator is not asked, and a
    // note for this file is removed.
    if (!Gravacao()) {
        EscreveLog(QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado: gravação indisponível"));
        return {};
    }
    if (!registro)
        return {};
    try {
        Gravacao()(*registro);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Set only after the writer has returned without raising; this is what separates Gerado from
    // SemArquivo, as both come with an empty text.
    gerado = true;
    return {};
}

// Empty when noted; else why it could not be.
QString MarcaPendente(const QDate& movimento, int maquina)
{
    try {
        IniPendentes().WriteString(kSecaoPendentes, ChavePendente(movimento, maquina), QStringLiteral("S"));
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Called after each attempt that did not fail, most of them with no note to remove, hence the test
// for the key before anything is written.
void DesmarcaPendente(const QDate& movimento, int maquina)
{
    plataforma::WinIniFile ini = IniPendentes();
    const QString chave = ChavePendente(movimento, maquina);
    if (!ini.ValueExists(kSecaoPendentes, chave))
        return;
    try {
        ini.DeleteKey(kSecaoPendentes, chave);
    } catch (const std::exception& e) {
        // Made once more at the next start: the same file again, no harm.
        EscreveLog(QStringLiteral("Arquivo do movimento do ECF gerado, mas ainda anotado como pendente: ")
                   + QString::fromUtf8(e.what()));
    }
}

} // namespace

// Hands back the writer that was installed before, so a caller can put it back later.
GravaArquivosAnexoVI DefineGravacaoAnexoVI(GravaArquivosAnexoVI gravacao)
{
    return std::exchange(Gravacao(), std::move(gravacao));
}

TRegistroDoDia GeraRegistroDoDia(const QDate& movimento, int maquina)
{
    // Each round starts from the noted documents again, so a retry also picks up what was missing
    // from the database. The note has the same key each time, so repeated failures leave a single
    // one.
    for (;;) {
        bool gerado = false;
        const QString falha = TentaGerar(movimento, maquina, gerado);
        if (falha.isEmpty()) {
            DesmarcaPendente(movimento, maquina);
            return gerado ? TRegistroDoDia::Gerado : TRegistroDoDia::SemArquivo;
        }
        EscreveLog(falha);
        // Noted before the question: a till stopped while it is on screen still knows.
        const QString semNota = MarcaPendente(movimento, maquina);
        const QString pendente =
            semNota.isEmpty()
                ? QStringLiteral("O arquivo do movimento do ECF de %1 fica pendente e será gerado ao iniciar o "
                                 "sistema.")
                      .arg(TextoDataMovimento(movimento))
                : QStringLiteral("O arquivo do movimento do ECF de %1 não pôde ser anotado como pendente:\r%2")
                      .arg(TextoDataMovimento(movimento), semNota);
        if (MostraMensagem(falha + QStringLiteral("\r\r") + pendente + QStringLiteral("\rTentar novamente agora?"),
                           mtErro, mbSimNao)
            != mrSim)
            return TRegistroDoDia::Pendente;
    }
}

void GeraRegistrosPendentes()
{
    // A key that cannot be read is logged and left in the section, and the loop goes on with the
    // others.
    for (const QString& chave : IniPendentes().ReadSection(kSecaoPendentes)) {
        const QDate movimento = QDate::fromString(chave.section(u'_', 0, 0), QStringLiteral("yyyyMMdd"));
        bool numero = false;
        // Everything after the first underscore must be a number: "20240305_1_2" leaves "1_2",
        // which toInt refuses.
        const int maquina = chave.section(u'_', 1).toInt(&numero);
        if (!movimento.isValid() || !numero) {
            EscreveLog(QStringLiteral("Arquivo pendente ilegível em [%1]: %2").arg(kSecaoPendentes, chave));
            continue;
        }
        // The other results need no message here: a failure was already shown with its question,
        // and SemArquivo made nothing to announce.
        if (GeraRegistroDoDia(movimento, maquina) == TRegistroDoDia::Gerado)
            MostraMensagem(QStringLiteral("O arquivo do movimento do ECF de %1, pendente desde a sua Redução Z, "
                                          "foi gerado.")
                               .arg(TextoDataMovimento(movimento)),
                           mtInformacao);
    }
}
