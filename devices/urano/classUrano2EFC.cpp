/*
 * Adds cheque printing to the TUrano driver and leaves the rest to the base class. The constructor
 * hands the base a function table for the second library, and ImprimeCheque takes it back through
 * Urano() for the two calls the base does not know. A cheque passes through a fixed sequence: bank
 * code check, currency name, layout file on disk, print call, pause, layout removal. Each failure
 * along the way returns False before the later steps run.
 */
#include "devices/urano/classUrano2EFC.h"

#include "core/config/Mensagem.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/urano/FuncoesUrano.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

namespace {

// The cast has no run-time check. It holds because the TUrano2EFC constructor creates the table as
// a TFuncoesUrano2EFC; pass it only that driver's functions.
TFuncoesUrano2EFC& Funcoes2EFC(TFuncoesUrano& funcoes)
{
    return static_cast<TFuncoesUrano2EFC&>(funcoes);
}

// The time the station takes to print a cheque, during which the library must not be called.
constexpr int kImpressaoChequeMs = 12000;

} // namespace

TUrano2EFC::TUrano2EFC()
    : TUrano(std::make_unique<TFuncoesUrano2EFC>(), TextoFalhaCarregaBiblioteca(QStringLiteral("Dll2efc3")))
{
    SuportaCheque = true;
    NumeroColunas = 40;
}

QStringList TUrano2EFC::LinhasLayoutCheque(const QString& banco)
{
    // mid(1, 3) skips the first character, so bank code "0341" gives "Banco[341]". ImprimeCheque
    // passes the same three characters to the library, and the two must agree.
    return {QStringLiteral("Banco[") + banco.mid(1, 3) + u']',
            QStringLiteral("Valor=60,03"),
            QStringLiteral("Extenso=11,06,05,09"),
            QStringLiteral("Favorecido=05,10"),
            QStringLiteral("Cidade=37,12"),
            QStringLiteral("Data=50,60,78"),
            QStringLiteral("Mensagem=19,19"),
            QStringLiteral("eSpacamento=20")};
}

bool TUrano2EFC::ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                               const QString& favorecido, const QString& cidade)
{
    // The bank code names a file: only digits may reach the path.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,8}$"));
    if (!digitos.match(banco).hasMatch()) {
        ExibeMensagem(QStringLiteral("Código do banco inválido para o cheque: \"") + banco + u'"', mtErro, mrOk, mbOk);
        return false;
    }
    TFuncoesUrano2EFC& urano = Funcoes2EFC(Urano());
    (void)urano.NomeMoeda("REAL", "REAIS");
    const QString layout =
        plataforma::CaminhoBase(QStringLiteral("LAYOUTCHEQUEBANCO") + banco + QStringLiteral(".TXT"));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves no half-written layout under the final name.
    QSaveFile arquivo(layout);
    bool gravado = arquivo.open(QIODevice::WriteOnly);
    for (const QString& linha : LinhasLayoutCheque(banco))
        gravado = gravado && arquivo.write(plataforma::ParaCp1252Substituindo(linha) + "\r\n") > 0;
    if (!gravado || !arquivo.commit()) {
        ExibeMensagem(QStringLiteral("Não foi possível gravar o arquivo de layout do cheque ") + layout + u'.', mtErro,
                      mrOk, mbOk);
        return false;
    }
    const QString texto = mensagem.isEmpty() ? QStringLiteral(" ") : mensagem;
    // The temporaries returned by B() live until the end of the full expression, which keeps every
    // constData() pointer valid during the call.
    if (!TrataRetorno(urano.ImprimeCheque(B(layout).constData(), B(banco.mid(1, 3)).constData(),
                                          B(TextoEscaladoDriver(valor, 2)).constData(), B(favorecido).constData(),
                                          B(cidade).constData(), B(texto).constData(),
                                          B(data.toString(QStringLiteral("ddMMyy"))).constData())))
        return false;
    dorme_(kImpressaoChequeMs);
    QFile::remove(layout);
    return true;
}
