/*
 * Decides, for a mobile operator and the operation selected, which price rows to load, how the
 * dialog changes and what the chosen row writes into the item. The constructor settles the
 * operator and its operations; the event methods then read the current selection and return an
 * Efeito, applying nothing themselves. The recarga inside it names a price source, which
 * AbrePrecos turns into the matching data call. Grava copies the chosen row without checking it,
 * so ConfereOk has to accept the row first.
 */
#include "services/RegrasSubsidioCel.h"

#include "closing/kit/CampoModelo.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

#include <QtCore/QAbstractItemModel>

namespace subsidio {

const QString kTabelaPadrao = QStringLiteral("1 - TABELA PADRÃO");
const QString kTabelaTradeIn = QStringLiteral("2 - TABELA TRADE IN");
const QString kAVista = QStringLiteral("À VISTA");
const QString kAPrazo = QStringLiteral("A PRAZO");

// The whole name has to match, in any letter case; a name with anything added, even a trailing
// blank, falls to Outra.
Operadora OperadoraDe(const QString& nomeOperadora)
{
    const QString nome = nomeOperadora.toUpper();
    if (nome == QLatin1String("CLARO"))
        return Operadora::Claro;
    return nome == QLatin1String("TIM") ? Operadora::Tim : Operadora::Outra;
}

// The number that opens each text is what NumeroOperacao extracts for the rules and for the item,
// so an entry can be reworded but not renumbered. The first entry is also the operation the
// constructor selects.
QStringList Operacoes(Operadora operadora, const QString& ufOperadora)
{
    if (operadora != Operadora::Claro)
        return {QStringLiteral("1 - HABILITAÇÃO"),
                QStringLiteral("2 - MIGRAÇÃO DE TDMA PÓS PAGO"),
                QStringLiteral("3 - MIGRAÇÃO DE TDMA PRÉ PAGO"),
                QStringLiteral("4 - MIGRAÇÃO DE GSM"),
                QStringLiteral("5 - REFIDELIZAÇÃO"),
                QStringLiteral("6 - SERVIÇOS OPERADORA"),
                QStringLiteral("7 - NENHUM"),
                QStringLiteral("10 - PORTABILIDADE")};
    QStringList lista{QStringLiteral("1 - HABILITAÇÃO")};
    if (ufOperadora != QLatin1String("MG"))
        lista << QStringLiteral("2 - MIGRAÇÃO PÓS TDMA PÓS GSM") << QStringLiteral("3 - MIGRAÇÃO PRÉ TDMA PRÉ GSM");
    lista << QStringLiteral("4 - MIGRAÇÃO DE GSM") << QStringLiteral("8 - MIGRAÇÃO PRPO (PRÉ/PÓS)")
          << QStringLiteral("9 - MIGRAÇÃO TECNOLOGIA (2G/3G)") << QStringLiteral("5 - UPGRADE DE APARELHO")
          << QStringLiteral("6 - SERVIÇOS OPERADORA") << QStringLiteral("7 - NENHUM")
          << QStringLiteral("10 - PORTABILIDADE");
    return lista;
}

int AlturaPainel(Operadora operadora)
{
    switch (operadora) {
    case Operadora::Claro:
        return 174;
    case Operadora::Tim:
        return 120;
    case Operadora::Outra:
        break;
    }
    return 89;
}

QString LegendaTeste(Operadora operadora)
{
    switch (operadora) {
    case Operadora::Claro:
        return QStringLiteral("CLARO TESTE");
    case Operadora::Tim:
        return QStringLiteral("CHIP ONLY");
    case Operadora::Outra:
        break;
    }
    return {};
}

int NumeroOperacao(const QString& operacao)
{
    // Two characters cover both forms: "1 - ..." leaves "1 " and gives 1, "10 - ..." gives 10.
    // Text that does not open with a number gives 0.
    return operacao.left(2).trimmed().toInt();
}

std::optional<int> CodigoPromocao(const QString& texto)
{
    bool ok = false;
    // The first three characters may hold only the code and blanks: "12 - X" gives 12 and "123 -
    // X" gives 123, while "1 - X" leaves "1 -", which does not convert and gives none.
    const int codigo = texto.left(3).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return codigo;
}

QString MascaraValor(int decimais)
{
    if (decimais <= 0)
        return {};
    // Two decimals give "##0.00"; zero or fewer leave the mask empty.
    return QStringLiteral("##0.") + QString(decimais, QLatin1Char('0'));
}

} // namespace subsidio

using namespace subsidio;

std::optional<TLinhaPreco> LinhaPreco(const QAbstractItemModel& precos, int linha)
{
    // A view with no current row reports -1, which comes back as no row and is then refused by
    // ConfereOk.
    if (linha < 0 || linha >= precos.rowCount())
        return std::nullopt;
    auto campo = [&](const char* nome) {
        // A column the model does not have yields an empty QVariant, so its field reads as empty
        // text, or as 0 for the price, and the row is still returned.
        const int coluna = ColunaDoCampo(precos, QLatin1String(nome));
        return coluna < 0 ? QVariant() : precos.data(precos.index(linha, coluna), Qt::EditRole);
    };
    TLinhaPreco resultado;
    resultado.codTVenda = campo("CodTVenda").toString().trimmed();
    resultado.tipoPlano = campo("TipoPlano").toString().trimmed();
    resultado.chipGratis = campo("ChipGratis").toString().trimmed();
    resultado.preco = campo("Preco").toDouble();
    return resultado;
}

QAbstractItemModel* AbrePrecos(TDmPdvFisc& dm, const TRecargaPrecos& recarga, const QString& referencia,
                               const QDate& dataMovimento, const QString& codServico)
{
    // Only the parts of recarga that a source needs are passed on: the promotion source takes no
    // service, price type or date.
    switch (recarga.fonte) {
    case FontePrecos::Operadora:
        return dm.RetornaDsPrecosOperadora(referencia, recarga.tabela, codServico, recarga.tipoPreco, dataMovimento);
    case FontePrecos::Promocao:
        return dm.RetornaDsPrecosPromocao(referencia, recarga.tabela, recarga.promocao);
    case FontePrecos::OperadoraPromocao:
        break;
    }
    return dm.RetornaDsPrecosOperadoraPromocao(referencia, recarga.tabela, codServico, recarga.promocao,
                                               recarga.tipoPreco, dataMovimento);
}

// Members are initialised in the order the class declares them, so operadora_ has to be declared
// before operacoes_, and operacoes_ before operacao_, for each to read a finished value. An empty
// operation list would leave operacao_ empty.
TRegrasSubsidioCel::TRegrasSubsidioCel(const QString& nomeOperadora, const QString& ufOperadora, bool exibeTeste,
                                       const QString& tabelaFilial)
    : operadora_(OperadoraDe(nomeOperadora)), operacoes_(subsidio::Operacoes(operadora_, ufOperadora)),
      exibeTeste_(exibeTeste), tabelaFilial_(tabelaFilial), operacao_(operacoes_.value(0))
{
}

// While TradeIn holds, "TI" takes the place of the constructor's table, both in the reload
// CliqueOperacao asks for and in what Grava stores.
QString TRegrasSubsidioCel::Tabela() const
{
    return TradeIn() ? QStringLiteral("TI") : tabelaFilial_;
}

TRecargaPrecos TRegrasSubsidioCel::CargaInicial() const
{
    // The fields run source, table, price type, promotion; the first load uses price type 0,
    // whatever type is selected.
    return {FontePrecos::Operadora, tabelaFilial_, 0, 0};
}

TRegrasSubsidioCel::Efeito TRegrasSubsidioCel::CliqueOperacao() const
{
    Efeito efeito;
    const int numero = NumeroOperacao(operacao_);
    const bool comTeste = (operadora_ == Operadora::Claro && (numero == 1 || numero == 5))
                          || (operadora_ == Operadora::Tim && (numero == 1 || numero == 4 || numero == 10));
    // Showing the test option also needs exibeTeste_, while clearing its mark depends on the
    // operation alone: for Operadora::Claro, moving from operation 5 to 4 both hides and clears
    // it. Operadora::Outra leaves both fields at their defaults.
    if (operadora_ != Operadora::Outra) {
        efeito.testeVisivel = comTeste && exibeTeste_;
        efeito.desmarcaTeste = !comTeste;
    }
    // Without an operation the rows come by promotion and the price type goes as 0; with one they
    // come by price type and the promotion goes as 0.
    if (NenhumaOperacao())
        efeito.recarga = {FontePrecos::Promocao, Tabela(), 0, chavePromocao_};
    else
        efeito.recarga = {FontePrecos::Operadora, Tabela(), TipoPreco(), 0};
    return efeito;
}

TRegrasSubsidioCel::Efeito TRegrasSubsidioCel::MudaTabela() const
{
    if (TradeIn()) {
        // The promotion is reset on a copy because this method is const and must leave the
        // selection alone. CliqueOperacao then answers for the copy, and the caller is told
        // through the effect to clear and disable its promotion list.
        TRegrasSubsidioCel semPromocao = *this;
        semPromocao.DefinePromocao({}, 0);
        Efeito efeito = semPromocao.CliqueOperacao();
        efeito.promocao = EstadoPromocao::LimpaDesabilita;
        return efeito;
    }
    Efeito efeito;
    // With no operation only the rows change; the promotion list is neither refilled nor switched
    // on or off.
    if (NenhumaOperacao()) {
        efeito.recarga = {FontePrecos::Promocao, tabelaFilial_, 0, chavePromocao_};
        return efeito;
    }
    efeito = ComPromocao(tipoPreco_ == kAPrazo);
    efeito.preencheListaPromocoes = true;
    return efeito;
}

TRegrasSubsidioCel::Efeito TRegrasSubsidioCel::MudaTipoPreco() const
{
    // A term price and the trade-in table both clear the promotion. MudaTabela passes the price
    // type alone because it has already returned for trade-in by then.
    return ComPromocao(tipoPreco_ == kAPrazo || TradeIn());
}

// A cleared promotion list reloads the rows without a promotion.
TRegrasSubsidioCel::Efeito TRegrasSubsidioCel::ComPromocao(bool limpa) const
{
    Efeito efeito;
    efeito.promocao = limpa ? EstadoPromocao::LimpaDesabilita : EstadoPromocao::Habilita;
    efeito.recarga = RecargaComPromocao();
    if (limpa)
        efeito.recarga.promocao = 0;
    return efeito;
}

TRegrasSubsidioCel::Efeito TRegrasSubsidioCel::EscolhePromocao() const
{
    // Only the reload is filled in, so picking a promotion does not disturb the state of the list
    // it was picked from.
    Efeito efeito;
    efeito.recarga = RecargaComPromocao();
    return efeito;
}

TRecargaPrecos TRegrasSubsidioCel::RecargaComPromocao() const
{
    return {FontePrecos::OperadoraPromocao, tabelaFilial_, TipoPreco(), chavePromocao_};
}

std::optional<TRegrasSubsidioCel::Recusa> TRegrasSubsidioCel::ConfereOk(const std::optional<TLinhaPreco>& escolhida,
                                                                        bool produtoChip) const
{
    if (operacao_.trimmed().isEmpty())
        return Recusa{QStringLiteral("A Operação não pode ficar em branco!"), mtAlerta, false};
    // Has to come before the checks below, which dereference the chosen row.
    if (!escolhida)
        return Recusa{QStringLiteral("Não foi selecionado nenhum plano!"), mtAlerta, false};
    if (auto recusa = ConfereTipoVenda(*escolhida, produtoChip))
        return recusa;
    if (operadora_ == Operadora::Claro && NumeroOperacao(operacao_) == 10 && escolhida->tipoPlano == QLatin1String("4"))
        return Recusa{QStringLiteral("Plano inválido para o processo de Portabilidade, favor escolher um plano Pré, "
                                     "Pós, Controle ou Família."),
                      mtErro, false};
    return std::nullopt;
}

std::optional<TRegrasSubsidioCel::Recusa> TRegrasSubsidioCel::ConfereTipoVenda(const TLinhaPreco& linha,
                                                                               bool produtoChip) const
{
    // Types 1028 and 1029 need NenhumaOperacao, 1099 needs it and a chip product as well, and
    // other codes pass here unexamined.
    const QString& tipo = linha.codTVenda;
    if ((tipo == QLatin1String("1028") || tipo == QLatin1String("1029")) && !NenhumaOperacao())
        return Recusa{QStringLiteral("Troca de Chip ou Venda Só de Aparelho permite apenas operação \"Nenhum\"!"),
                      mtInformacao, true};
    if (tipo != QLatin1String("1099"))
        return std::nullopt;
    if (!NenhumaOperacao())
        return Recusa{QStringLiteral("Venda chip avulso permite apenas operação \"Nenhum\"!"), mtInformacao, true};
    if (!produtoChip)
        return Recusa{QStringLiteral("Venda chip avulso permite apenas produtos CHIP!"), mtInformacao, true};
    return std::nullopt;
}

double TRegrasSubsidioCel::Preco(const TLinhaPreco& linha, bool ehChip, bool teste) const
{
    const QString& plano = linha.tipoPlano;
    // The nominal price needs the operator, a chip, the test mark and one of these plans together:
    // a row at 50.00 on plan "2" then sells at 0.01, while the same row on plan "1" stays at
    // 50.00.
    const bool planoDeTeste = plano == QLatin1String("0") || plano == QLatin1String("2") || plano == QLatin1String("3");
    if (operadora_ == Operadora::Claro && ehChip && teste && planoDeTeste)
        return 0.01;
    return linha.preco;
}

void TRegrasSubsidioCel::Grava(TProduto& item, const TLinhaPreco& linha, bool teste, bool ehChip,
                               bool promocaoVisivel) const
{
    item.SetCodTVenda(linha.codTVenda);
    // Goes through Preco rather than taking the row's price, so that a test chip is stored at its
    // nominal price.
    item.SetPreco(Preco(linha, ehChip, teste));
    item.SetTipoPlano(linha.tipoPlano);
    item.SetChipGratis(linha.chipGratis);
    item.SetOperacao(NumeroOperacao(operacao_));
    item.SetOfertaTeste(teste);
    item.SetTabelaPreco(Tabela());
    // When the promotion is not visible, the item keeps whatever promotion code it already had.
    if (promocaoVisivel)
        item.SetCodPromocao(Promocao());
}
