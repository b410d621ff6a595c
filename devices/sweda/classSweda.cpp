#include "devices/sweda/classSweda.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomPendente.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/sweda/TextosSweda.h"

#include <algorithm>

namespace {

// Clears a flag when the scope ends, also when a call raises.
class TGuarda {
public:
    explicit TGuarda(bool& flag) : flag_(flag) { flag_ = true; }
    ~TGuarda() { flag_ = false; }
    TGuarda(const TGuarda&) = delete;
    TGuarda& operator=(const TGuarda&) = delete;

private:
    bool& flag_;
};

// The commands after which the printer holds a new document: the coupon's opening and its
// cancellation, the X reading and the report (".13"), the Z, a linked voucher and a
// non-fiscal receipt (".19").
bool EmiteDocumento(const QString& comando)
{
    static const QStringList inicios{QStringLiteral(".17"), QStringLiteral(".05"), QStringLiteral(".13"),
                                     QStringLiteral(".14"), QStringLiteral(".19")};
    return std::any_of(inicios.cbegin(), inicios.cend(),
                       [&comando](const QString& inicio) { return comando.startsWith(inicio); });
}

} // namespace

TSweda::TSweda() : dorme_(DormidorReal()), swecf_(*this)
{
    CodSubstituicao = QStringLiteral("F  ");
    CodNaoIncidencia = QStringLiteral("N  ");
    CodIsencao = QStringLiteral("I  ");
    GeraSintegraEcf = true;
    NumeroColunas = 40;
    CaixaPorTotalizador = true;
    MaiorPagamento = 999999999999; // the payment frame's 12 digits of cents
    // The printer answers the COO of the last document, not of the next one.
    cooContaProximoDocumento = false;
    // ".13S", which opens a management report, prints an X reading first.
    leituraXAntesDoRelatorio = true;
    swecf_.DefineTratamento([this] { return TrataRetorno(); });
}

TSweda::~TSweda() = default;

bool TSweda::EnviaComando(const QString& comando, bool trata)
{
    if (EmiteDocumento(comando))
        documento_.reset();
    const bool ok = swecf_.EnviaComando(comando, trata);
    if (TComponenteSwecf::Sucesso(UltimaResposta()))
        NotaDocumento(comando);
    return ok;
}

void TSweda::NotaDocumento(const QString& comando)
{
    if (EmiteDocumento(comando))
        documento_ = TDocumentoEmitido{0, Relogio().Agora()};
}

void TSweda::CarregaDll()
{
    swecf_.Carrega();
}

bool TSweda::TrataResposta(const QString& r)
{
    if (TComponenteSwecf::Sucesso(r)) {
        if (r.startsWith(QLatin1String(".-P555")))
            (void)VerificaPapel();
        return true;
    }
    if (!r.startsWith(u'.')) {
        ExibeMensagem(QStringLiteral("Erro na Configuração da COM"), mtErro, mrOk, mbOk);
        return false;
    }
    if (r.startsWith(QLatin1String(".-P006"))) {
        ExibeMensagem(QStringLiteral("- Time-Out de Recepção!                     \r\n- Impressora Desligada ou em "
                                     "Processamento !"),
                      mtInformacao, mrOk, mbOk);
        return false;
    }
    if (r.startsWith(QLatin1String(".-P111"))) {
        ExibeMensagem(QStringLiteral("Impressora Off-line"), mtInformacao, mrOk, mbOk);
        return false;
    }
    if (r.startsWith(QLatin1String(".-P550")) || r.startsWith(QLatin1String(".-P551"))) {
        ExibeMensagem(QStringLiteral("Tampa da impressora aberta. Verifique!"), mtConfirmacao, mrOk, mbOk);
        return false;
    }
    if (r.startsWith(QLatin1String(".-P002"))) {
        ExibeMensagem(QStringLiteral("Falta de Energia ou Erro de comunicação física da impressora!"), mtConfirmacao,
                      mrOk, mbOk);
        return false;
    }
    const qsizetype fim = r.indexOf(u'}', 6);
    const TTextoSweda* linha = ProcuraTextoSweda(fim < 0 ? QString() : r.mid(6, fim - 6));
    if (!linha) {
        ExibeMensagem(r, mtAlerta, mrOk, mbOk);
        return false;
    }
    // A printer that keeps answering one of these two texts would nest their handling
    // without end: inside it, they are plain refusals, already reported once.
    if (linha->acao != TAcaoTextoSweda::Mensagem && tratandoEspecial_)
        return false;
    ExibeMensagem(ExplicacaoSweda(*linha), mtAlerta, mrOk, mbOk);
    if (linha->acao == TAcaoTextoSweda::Totaliza) {
        TGuarda guarda(tratandoEspecial_);
        (void)TotalizaCupom();
    } else if (linha->acao == TAcaoTextoSweda::CancelaAberto) {
        TGuarda guarda(tratandoEspecial_);
        if (CancelaCupomAberto())
            MensagemStatus(0);
    }
    return false;
}

// The coupon has items but no payment: the operator tells the amount to pay in cash, and
// the coupon is closed. A text that is not an amount above zero is asked again; Esc pays
// nothing.
bool TSweda::TotalizaCupom()
{
    for (;;) {
        const std::optional<QString> digitado =
            Dialogos::InputBox.Abre(QStringLiteral("Totalizar Cupom"),
                                    QStringLiteral("Digite o valor do cupom a ser Totalizado"), QStringLiteral("0"));
        if (!digitado)
            return false;
        double valor = 0;
        if (!TentaLeNumeroBr(digitado->trimmed(), valor) || EmCentavos(valor) <= 0)
            continue;
        return EnviaComando(QStringLiteral(".10") + CodigoForma(fpDinheiro) + Centavos(valor, 12))
               && FechaComLinhaEmBranco();
    }
}

bool TSweda::FechaComLinhaEmBranco()
{
    return EnviaComando(ComandoFechamento + u'0' + QString(NumeroColunas, u' '));
}

bool TSweda::CancelaCupomAberto()
{
    // Its own transaction inside the caller's would commit the caller's work with it.
    if (DmPdvFisc() && DmPdvFisc()->TransacaoAtiva()) {
        ExibeMensagem(QStringLiteral("Há um cupom fiscal aberto na impressora.\rEle será cancelado quando a operação "
                                     "atual terminar."),
                      mtAlerta, mrOk, mbOk);
        return false;
    }
    switch (CancelaCupomPendente()) {
    case TCancelamentoPendente::SemPermissao:
        MostraMensagem(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta, mbOk);
        return false;
    case TCancelamentoPendente::Falhou:
        return false;
    case TCancelamentoPendente::Cancelado:
        break;
    }
    return true;
}

QString TSweda::CodigoForma(TFormaPagtoEcf forma) const
{
    return FormaPagto(forma).codigo.left(2);
}

QString TSweda::Centavos(double valor, int largura) const
{
    return Funcoes()->PreencheZeros(TextoEscaladoDriver(valor, 2), largura);
}
