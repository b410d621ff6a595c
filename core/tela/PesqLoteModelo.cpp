/*
 * Builds the rows of lots still available for a product, checks the quantities typed against them
 * and hands the finished distribution to the item. Carrega comes first, since it fills the lot
 * list, the rows and the target total that the later steps use. Cells stay as text and are
 * converted to hundredths when needed: Enter checks one row and the running sum, Confirma requires
 * an exact match. A successful Confirma releases the lot list, so Carrega must run again before
 * another confirmation.
 */
#include "core/tela/PesqLoteModelo.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"

namespace {

QString Formata(qint64 centesimos)
{
    return FormataNumeroBr(double(centesimos) / 100.0, 2);
}

} // namespace

// Defined here because the header only forward-declares TColLotes, and the unique_ptr needs the
// complete type to destroy it.
TPesqLoteModelo::TPesqLoteModelo() = default;
TPesqLoteModelo::~TPesqLoteModelo() = default;

// "1,5" gives 150 and "1," gives 100. Text that is not a number gives 0 with `numero` false, so
// callers that ignore the flag count it as zero.
qint64 TPesqLoteModelo::Centesimos(const QString& texto, bool& numero)
{
    // "1," is what the operator sees as 1: the decimals were just not typed yet.
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    double valor = 0.0;
    numero = TentaLeNumeroBr(t, valor);
    return numero ? EmInteiroEscalado(valor, 2) : 0;
}

void TPesqLoteModelo::Carrega(const TProduto& item)
{
    linhas_.clear();
    totalLotes_ = 0;
    // The list is kept as a member because the rows refer to it by index; a null result simply
    // leaves no rows.
    lotes_ = DmPdvFisc()->BuscaLotesProduto(ParamsEcf()->LocalConfig.CODEMPRESA, item.GetCodProd());
    for (int i = 0; lotes_ && i < lotes_->Count(); ++i) {
        const TLote& lote = *lotes_->GetLote(i);
        // Truncated rather than rounded, so a row does not offer more than the lot holds: 2.999
        // left becomes 2.99, and 0.004 left drops the row.
        const double disponivel = TruncaDecimais(2, lote.GetQuantidade() - lote.GetQtdeBaixada());
        if (disponivel <= 0)
            continue;
        TLinhaLote linha;
        // Differs from the row number as soon as a lot has been skipped, and Confirma needs it to
        // find the source lot.
        linha.lote = i;
        linha.codLote = lote.GetCodLote();
        linha.fabricacao = lote.GetDtFabricacao();
        linha.validade = lote.GetDtValidade();
        linha.preco = lote.GetPreco();
        linha.disponivel = EmInteiroEscalado(disponivel, 2);
        linhas_ << linha;
    }
    totalItens_ = EmInteiroEscalado(item.GetQuantidade(), 2);
}

bool TPesqLoteModelo::AceitaCaractere(const QString& texto, QChar caractere)
{
    if (caractere.isDigit() || caractere == QLatin1Char('\b') || caractere == QLatin1Char('\r'))
        return true;
    return caractere == QLatin1Char(',') && !texto.contains(QLatin1Char(','));
}

// Stores the raw text only; totalLotes_ does not follow until Enter or Confirma sums again.
void TPesqLoteModelo::DefineQuantidade(int linha, const QString& texto)
{
    if (linha >= 0 && linha < linhas_.size())
        linhas_[linha].quantidade = texto;
}

void TPesqLoteModelo::SomaLotes()
{
    totalLotes_ = 0;
    bool numero = false;
    for (const TLinhaLote& l : linhas_)
        totalLotes_ += Centesimos(l.quantidade, numero);
}

TPesqLoteModelo::ResultadoEnter TPesqLoteModelo::Enter(int linha)
{
    if (linha < 0 || linha >= linhas_.size())
        return ResultadoEnter::ProximoControle;
    TLinhaLote& l = linhas_[linha];
    bool numero = false;
    const qint64 quantidade = Centesimos(l.quantidade, numero);
    // Rewritten before the checks, so unreadable text already shows as zero.
    l.quantidade = Formata(quantidade);
    QString recusa;
    if (quantidade > l.disponivel)
        recusa = QStringLiteral("A quantidade informada é maior que a quantidade disponível em lote");
    else if (quantidade < 0)
        recusa = QStringLiteral("A quantidade informada é menor que 0(zero)");
    // A sum below the item's quantity passes, as other rows may still complete it. With an item of
    // 3,00 and rows of 2,00 and 1,50, 350 exceeds 300: the row just entered returns to "0,00" and
    // the total to 200.
    if (recusa.isEmpty()) {
        SomaLotes();
        if (totalItens_ < totalLotes_)
            recusa = QStringLiteral("A quantidade somada dos lotes ultrapassa o quantidade de itens informados");
    }
    if (!recusa.isEmpty()) {
        MostraMensagem(recusa, mtAlerta);
        l.quantidade = QStringLiteral("0,00");
        SomaLotes();
        return ResultadoEnter::Recusado;
    }
    return linha + 1 < linhas_.size() ? ResultadoEnter::ProximaLinha : ResultadoEnter::ProximoControle;
}

bool TPesqLoteModelo::Confirma(TProduto& item)
{
    // Enter may not have been pressed on every row, so unreadable cells are set to zero here
    // before the sum.
    for (TLinhaLote& l : linhas_) {
        bool numero = false;
        Centesimos(l.quantidade, numero);
        if (!numero)
            l.quantidade = QStringLiteral("0,00");
    }
    SomaLotes();
    if (totalItens_ != totalLotes_) {
        MostraMensagem(QStringLiteral("A quantidade de lotes têm que ser igual à quantidade de itens informados\r"
                                      "Verifique os lançamentos da quantidade de lotes"),
                       mtAlerta);
        return false;
    }
    // Every row is copied, including those with nothing typed.
    auto escolhidos = std::make_unique<TColLotes>();
    for (const TLinhaLote& l : linhas_) {
        const TLote& origem = *lotes_->GetLote(l.lote);
        bool numero = false;
        auto lote = std::make_unique<TLote>();
        lote->SetCodEmpresa(ParamsEcf()->LocalConfig.CODEMPRESA);
        lote->SetTipoMov(origem.GetTipoMov());
        lote->SetCodFornec(origem.GetCodFornec());
        lote->SetDocumento(origem.GetDocumento().trimmed());
        lote->SetCodProd(origem.GetCodProd());
        lote->SetCodLote(l.codLote.trimmed());
        lote->SetDtFabricacao(l.fabricacao);
        lote->SetDtValidade(l.validade);
        lote->SetPreco(l.preco);
        // The new lot carries what was available as its quantity and what was typed as the part
        // taken: 6,00 available with 1,50 typed gives 6.0 and 1.5.
        lote->SetQuantidade(double(l.disponivel) / 100.0);
        lote->SetQtdeBaixada(double(Centesimos(l.quantidade, numero)) / 100.0);
        escolhidos->Adiciona(std::move(lote));
    }
    item.SetLotes(std::move(escolhidos));
    lotes_.reset();
    return true;
}
