// TDaruma's cash operations, the non-fiscal receipt, the withdrawal limit, X and Z,
// authentication and daylight-saving time.
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/TotalizadoresParciais.h"
#include "devices/kit/ValoresDriver.h"

bool TDaruma::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    // The receipt takes the amount in cents filled to fourteen digits: 12.34 goes as
    // "00000000001234". A longer text would not be cut.
    const QString centavos = TextoEscaladoDriver(valor, 2).rightJustified(14, u'0');
    // The receipt takes a new COO, so the cached one is dropped before the command. Doing it even
    // when the command is then refused costs just one more query in RetornaCOO.
    cacheCOO.clear();
    const bool ok = ComandoNaoFiscal(
        [&] {
            return daruma_->RecebimentoNaoFiscal(B(dados.codTotalizador).constData(), B(centavos).constData(),
                                                 B(dados.nomeFormaPagto).constData());
        },
        QStringLiteral("Recebimento não fiscal emitido"), false);
    if (!ok)
        ExibeMensagem(QStringLiteral("Nao Conseguiu Abrir Comprovante Não Fiscal Não Vinculado!"), mtAlerta, mrOk,
                      mbOk);
    return ok;
}

bool TDaruma::Sangria(double valor)
{
    // The amount goes through TextoValorDriver, not as the padded cents of EmiteRecebimento.
    return ComandoNaoFiscal([&] { return daruma_->Sangria(B(TextoValorDriver(valor)).constData()); },
                            QStringLiteral("Sangria feita"), false);
}

bool TDaruma::Suprimento(double valor)
{
    return ComandoNaoFiscal([&] { return daruma_->Suprimento(B(TextoValorDriver(valor)).constData(), nullptr); },
                            QStringLiteral("Suprimento feito"), false);
}

bool TDaruma::AberturaDia(double valor)
{
    return ComandoNaoFiscal([&] { return daruma_->AberturaDoDia(B(TextoValorDriver(valor)).constData(), nullptr); },
                            QStringLiteral("Abertura do dia feita"), false);
}

// Unread totals answer False, so a withdrawal is not approved on a balance nobody could check.
bool TDaruma::ValidaValorSangria(double valor)
{
    TBufferResposta totais(445);
    if (!Consulta([this](char* b) { return daruma_->VerificaTotalizadoresParciais(b); }, totais))
        return false;
    return CaixaCobreSangria(*this, totais, valor);
}

bool TDaruma::LeituraX()
{
    return ComandoComStatus(daruma_->LeituraX());
}

bool TDaruma::ReducaoZ()
{
    // Date and hour come from one reading of the clock. Two readings around midnight could join
    // the old day to an hour of the new one.
    const QDateTime agora = Relogio().Agora();
    return ComandoComStatus(daruma_->ReducaoZ(B(agora.toString(QStringLiteral("dd/MM/yyyy"))).constData(),
                                              B(agora.toString(QStringLiteral("HH:mm:ss"))).constData()));
}

bool TDaruma::Autentica(double)
{
    // The amount is not sent: the library's call takes no arguments.
    return ComandoComStatus(daruma_->Autenticacao());
}

bool TDaruma::AlternaHorarioVerao()
{
    // The result is kept because the clock is checked in either case; it is returned only when
    // printer and computer still agree.
    const bool trocou = TrataRetorno(daruma_->ProgramaHorarioVerao());
    if (VerificaDataHora())
        return trocou;
    // The printer's clock moved an hour away from the computer's: the program ends so the
    // operator sets the computer's clock before selling again.
    TerminaAplicacao();
    return true;
}
