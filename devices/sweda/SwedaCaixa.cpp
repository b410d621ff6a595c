// The Sweda cash documents (withdrawal, supply, non-fiscal receipt), the authentication,
// the drawer, the daylight-saving switch and the cash check before a withdrawal.
#include "devices/sweda/classSweda.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"

namespace {

const QString kPerguntaVerao = QStringLiteral(
    " COMENTÁRIOS:\r \r     Este acerto é permitido apenas entre a redução e a primeira venda do dia. \r \r      "
    "Ao entrar no Horário de Verão, a hora passará a ser impressa no formato \" hh:mmV\".\r Não e permitido entrar "
    "no Horário de Verão entre 23 horas e zero hora.\r \r     Ao Sair do Horário de Verão, a hora voltará a ser "
    "impressa no formato \"hh:mm\".\r Não e permitido sair do Horário de Verão entre zero e uma hora.\r \r    Este "
    "Comando e aceito no modo FISCAL ou INTERVENÇÃO.\r \r Você Deseja Adiantar o Relógio? Responda \"Não\" para "
    "Atrasar!");

bool ItensNaFila()
{
    return ColProdutos() && ControlePDV() && ColProdutos()->NumeroItens() > ControlePDV()->GetIndiceItem() + 1;
}

// Characters 105-114 and 115-116 of ".271": the cash's integer part and cents.
std::optional<qint64> CaixaDaResposta(const QString& resposta)
{
    const QString inteiro = resposta.mid(104, 10);
    const QString centavos = resposta.mid(114, 2);
    bool okInteiro = false, okCentavos = false;
    const qint64 reais = inteiro.toLongLong(&okInteiro);
    const qint64 cents = centavos.toLongLong(&okCentavos);
    if (!okInteiro || !okCentavos || inteiro.size() != 10 || centavos.size() != 2 || reais < 0 || cents < 0)
        return std::nullopt;
    return reais * 100 + cents;
}

bool GavetaAcoplada()
{
    return ParamsEcf()->LocalConfig.GAVETAACOPLADA == QLatin1String("S");
}

} // namespace

std::optional<qint64> TSweda::LeCaixa()
{
    if (!EnviaComando(QStringLiteral(".271")))
        return std::nullopt;
    return CaixaDaResposta(UltimaResposta());
}

bool TSweda::AbreNaoFiscal(bool comBrancos)
{
    const int antes = RetornaNumeroCOO();
    const QString comando = QStringLiteral(".1901") + (comBrancos ? QString(20, u' ') : QString());
    return EnviaRegistro(comando, QStringLiteral("Abertura do comprovante não fiscal"),
                         [this, antes] {
                             const int agora = RetornaNumeroCOO();
                             return antes > 0 && agora > 0 ? std::optional<bool>(agora > antes) : std::nullopt;
                         })
           == TEnvio::Feito;
}

// The withdrawal takes the amount out of the drawer's cash, every other totalizer adds to it.
TSweda::TEnvio TSweda::RegistraNaoFiscal(const QString& totalizador, double valor)
{
    const std::optional<qint64> antes = LeCaixa();
    const qint64 centavos = EmCentavos(valor);
    const qint64 variacao = totalizador.left(2) == ParamsEcf()->Totalizadores.SANGRIA.left(2) ? -centavos : centavos;
    const QString comando = QStringLiteral(".07") + totalizador.left(2) + Centavos(valor, 12)
                            + Relogio().Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    return EnviaRegistro(comando, QStringLiteral("Registro não fiscal"), [this, antes, variacao] {
        const std::optional<qint64> agora = LeCaixa();
        if (!antes || !agora)
            return std::optional<bool>();
        return std::optional<bool>(qAbs(*agora - (*antes + variacao)) < qAbs(*agora - *antes));
    });
}

void TSweda::FechaSemValor(TEnvio registro)
{
    (void)FechaComLinhaEmBranco();
    documentoSemValor = registro == TEnvio::Recusado;
}

// Whether a payment whose reply was lost took effect cannot be read back: it is held as not
// done and never sent again.
bool TSweda::PagaNaoFiscal(const QString& codigoForma, double valor)
{
    return EnviaRegistro(QStringLiteral(".10") + codigoForma.left(2) + Centavos(valor, 12),
                         QStringLiteral("Pagamento não fiscal"), {})
           == TEnvio::Feito;
}

bool TSweda::Sangria(double valor)
{
    return EmiteNaoFiscalDeCaixa(ParamsEcf()->Totalizadores.SANGRIA, valor, true, false);
}

bool TSweda::Suprimento(double valor)
{
    return EmiteNaoFiscalDeCaixa(ParamsEcf()->Totalizadores.SUPRIMENTO, valor, true, true);
}

// A document whose payment is refused stays open: the printer refuses the next document
// until it is closed, which tells the operator.
bool TSweda::EmiteNaoFiscalDeCaixa(const QString& totalizador, double valor, bool comBrancos, bool pagaEmDinheiro)
{
    if (!AbreNaoFiscal(comBrancos))
        return false;
    if (const TEnvio registro = RegistraNaoFiscal(totalizador, valor); registro != TEnvio::Feito) {
        FechaSemValor(registro);
        return false;
    }
    if (pagaEmDinheiro && !PagaNaoFiscal(CodigoForma(fpDinheiro), valor))
        return false;
    return FechaComLinhaEmBranco();
}

bool TSweda::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    ContadorAutenticacao = 1;
    cacheCOO.clear();
    if (!AbreNaoFiscal()) {
        ExibeMensagem(QStringLiteral("Nao Conseguiu Abrir Comprovante Não Fiscal não Vinculado!"), mtAlerta, mrOk,
                      mbOk);
        return false;
    }
    if (const TEnvio registro = RegistraNaoFiscal(dados.codTotalizador, valor); registro != TEnvio::Feito) {
        FechaSemValor(registro);
        return false;
    }
    if (!PagaNaoFiscal(dados.codFormaPagto, valor))
        return false;
    return FechaComLinhaEmBranco();
}

// The printer takes at most four authentications of a document; it counts them itself.
bool TSweda::Autentica(double)
{
    const QString comando = ContadorAutenticacao <= 1
                                ? QStringLiteral(".200N") + QString(15, u' ') + QStringLiteral("0N") + QString(20, u' ')
                                : QStringLiteral(".26");
    if (EnviaComando(comando)) {
        ++ContadorAutenticacao;
        return true;
    }
    (void)EnviaComando(ComandoFechamento);
    return false;
}

bool TSweda::VerificaGaveta()
{
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA != QLatin1String("S") || ItensNaFila())
        return false;
    if (!EnviaComando(GavetaAcoplada() ? QStringLiteral(".43") : QStringLiteral(".22")))
        return false;
    return UltimaResposta() == QLatin1String(".+G000}");
}

bool TSweda::AbreGaveta()
{
    if (VerificaGaveta())
        return false;
    return EnviaComando(GavetaAcoplada() ? QStringLiteral(".42") : QStringLiteral(".21"));
}

// With messages off the question answers nothing, which leaves the clock behind ("N").
bool TSweda::AlternaHorarioVerao()
{
    const int resposta = ExibeMensagem(kPerguntaVerao, mtConfirmacao, mrSim, mbSimNao);
    if (resposta == mrCancelado)
        return false;
    if (!EnviaComando(QStringLiteral(".36") + (resposta == mrSim ? u'S' : u'N')))
        return false;
    if (VerificaDataHora())
        return false;
    // The printer's clock moved an hour away from the computer's: the program ends so the
    // operator sets the computer's clock before selling again.
    TerminaAplicacao();
    return true;
}

bool TSweda::ValidaValorSangria(double valor)
{
    if (!EnviaComando(QStringLiteral(".271")))
        return false;
    const std::optional<qint64> caixa = CaixaDaResposta(UltimaResposta());
    if (!caixa) {
        ExibeMensagem(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro, mrOk, mbOk);
        return false;
    }
    return *caixa >= EmCentavos(valor);
}
