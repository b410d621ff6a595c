#pragma once
// A shop on table files ready to sell: settings with scale labels (2, 7 + 5 digits, price,
// 2 decimals) and the cash accounts of branch 01, products at rate 17 (the printer's rate
// 01), a scale product, the operator 001 and a few customers. The test sells through the
// data module as the item step and the closing screen do: each item in its own transaction,
// the closing in the closing screen's.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classReceber.h"
#include "data/dbf/CursorDbf.h"
#include "data/dbf/TabelaDbf.h"
#include "harness/ConjuntoDbf.h"
#include "harness/MessageScript.h"
#include "harness/ParcelasTeste.h"
#include "harness/SaleEnvironment.h"

#include "LojaDbf.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVariantMap>
#include <algorithm>
#include <ostream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

// Readable failures: a row text, not its UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vendaloja {

using lojadbf::Linhas;

inline QString IniLoja()
{
    return SaleEnvironment::DefaultIni() + QStringLiteral("[ALIQUOTAECF]\nALIQ01=01-17,00-N-Nao\n");
}

inline QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// The lines only one of two snapshots has, marked "-" (first) or "+" (second): a failed
// comparison of whole table sets reads as what changed.
inline QStringList Diferencas(const QStringList& antes, const QStringList& depois)
{
    QStringList d;
    for (const QString& l : antes)
        if (!depois.contains(l))
            d.append(u'-' + l);
    for (const QString& l : depois)
        if (!antes.contains(l))
            d.append(u'+' + l);
    return d;
}

// "v1 v2 ..." of the columns of every visible row, numbers with 2 decimals.
inline QStringList Colunas(const dbfteste::ConjuntoDbf& c, const QString& tabela, const QStringList& colunas)
{
    QStringList r;
    for (const QVariantMap& l : Linhas(c, tabela)) {
        QStringList v;
        for (const QString& col : colunas) {
            const QVariant x = l.value(col);
            if (x.typeId() == QMetaType::Double)
                v.append(QString::number(x.toDouble(), 'f', 2));
            else if (x.typeId() == QMetaType::QDate)
                v.append(x.toDate().toString(QStringLiteral("dd/MM/yyyy")));
            else
                v.append(x.toString());
        }
        r.append(v.join(u' '));
    }
    return r;
}

struct OpcoesLoja {
    bool atualizaEst = true; // ParamECF.EstOnLine "S"
    dbfteste::OpcoesConjunto conjunto;
};

class VendaLoja : public testing::Test {
protected:
    // `impressora`: the printer of the sale; none, the demonstration printer.
    explicit VendaLoja(const OpcoesLoja& o = {}, std::unique_ptr<TZuvImp> impressora = nullptr)
        : ambiente(IniLoja(), std::move(impressora)), anterior_(DefineReceptorTermino([this] { ++terminos; })), opcoes_(o)
    {
        EsqueceTermino();
        ambiente.params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
        conjunto = std::make_unique<dbfteste::ConjuntoDbf>(ambiente.pasta.Path(QStringLiteral("drives/c/loja")),
                                                           o.conjunto);
        Semeia();
    }
    ~VendaLoja() override
    {
        dm.reset();
        DefineReceptorTermino(std::move(anterior_));
        EsqueceTermino();
    }

    void Semeia()
    {
        const dbfteste::ConjuntoDbf& c = *conjunto;
        dbf::Valores paramet = {{T("OUTRAS1"), T("01-11001-22222-X")}};
        if (opcoes_.conjunto.colunasOpcionais)
            paramet.append({{T("SENHABLOQ"), T("LIBERA")}, {T("CARENCIA"), 5.0}, {T("FILIALUSUA"), T("S")}});
        c.Inclui(T("Paramet"), paramet);
        c.Inclui(T("ParamECF"), {{T("ESTONLINE"), opcoes_.atualizaEst ? T("S") : T("N")},
                                 {T("USAPOSTO"), T("N")},
                                 {T("VALIDAREST"), T("N")},
                                 {T("ENCERAPIDO"), T("N")},
                                 {T("IMPORCFECH"), T("N")},
                                 {T("IDBLCODBAR"), T("2")},
                                 {T("DIGSREFBAR"), T("7")},
                                 {T("DIGSVLRBAR"), T("5")},
                                 {T("DECVLRBARR"), T("2")},
                                 {T("TIPOCODBAR"), T("V")}});
        Produto("00001", "ARROZ", 60, "7891000000011");
        Produto("00002", "FEIJAO", 40, "7891000000028");
        Produto("00003", "BALANCA", 10, "2000003", "KG");
        Produto("00004", "BRINDE", 0, "2000004", "KG");
        Produto("00005", "CAFE", 5, "12345");
        c.Inclui(T("CdUsEcf"), {{T("USUARIO"), T("001")}, {T("NOME"), T("MARIA")},
                                {T("SENHAWIN"), Funcoes()->CodificaIni(T("1234").leftJustified(8), 8)},
                                {T("SANGRIA"), T("S")},
                                {T("CANCELITEM"), T("S")}, {T("LEITURAX"), T("N")}});
        c.Inclui(T("CadUsua"), {{T("NOME"), T("MARIA")}, {T("CODVEND"), T("00007")}, {T("CODFILIAL"), T("03")}});
        Cliente("00001", "ANA", "SP");
        Cliente("00003", "BIA", "RJ");
        Cliente("99999", "CONSUMIDOR", "SP");
        // The balances the sales post to already exist, as they do in a shop that sells.
        for (const char* conta : {"11001", "11   "})
            c.Inclui(T("SaldosC"), {{T("CODFIL"), T("01")}, {T("CODCO"), T(conta)}, {T("MES"), T("03")}, {T("SALDO"), 500.0}});
        for (int dia : {15, 16})
            c.Inclui(T("SaldosT"), {{T("CODFIL"), T("01")}, {T("DATALAN"), QDate(2024, 3, dia)}, {T("SALDOTRAN"), 900.0}});
    }

    // 50 in stock at an average cost of 2, bought on the 1st: the ledger agrees with the register.
    void Produto(const char* codigo, const char* descricao, double preco, const char* barra, const char* unidade = "UN")
    {
        conjunto->Inclui(T("Produto"), {{T("CODPROD"), T(codigo)}, {T("DESCRICAO"), T(descricao)},
                                        {T("CODBARRA"), T(barra)}, {T("PRECO"), preco}, {T("UNIDADE"), T(unidade)},
                                        {T("PERCICMS"), 17.0}, {T("BASEICMS"), 100.0}, {T("ESTOQUE"), 50.0},
                                        {T("PRECOMEDIO"), 2.0}, {T("CODGRUPO"), T("02")}});
        conjunto->Inclui(T("MvGeral"), {{T("CODPROD"), T(codigo)}, {T("DATAMOVIM"), QDate(2024, 3, 1)},
                                        {T("TIPOMOV"), T("1")}, {T("CODCLIFOR"), T("00001")},
                                        {T("DOCUMENTO"), T("NF0001")}, {T("QUANTIDADE"), 50.0},
                                        {T("ESTOQANT"), 0.0}, {T("PRECMEDANT"), 0.0}, {T("PRCUSTO"), 2.0}});
    }

    void Cliente(const char* codigo, const char* nome, const char* estado)
    {
        conjunto->Inclui(T("Cliente"), {{T("CODCLIENTE"), T(codigo)}, {T("NOME"), T(nome)}, {T("ESTADO"), T(estado)},
                                        {T("ATIVADO"), T("S")}});
    }

    TDmDBF& Constroi()
    {
        dm = std::make_unique<TDmDBF>();
        dm->Create();
        return *dm;
    }

    // A new coupon on the printer with this COO.
    void AbreCupom(const char* coo = "000042")
    {
        ambiente.impressora().IniciaVenda();
        ambiente.impressora().cacheCOO = T(coo);
        ambiente.fila().Limpa();
    }

    // The item step: looked up, queued, recorded, stock taken, confirmed; one transaction.
    TProduto& Vende(const QString& codigo, double quantidade = 1)
    {
        std::unique_ptr<TProduto> item = dm->BuscaProduto(codigo);
        EXPECT_TRUE(item) << codigo.toStdString();
        if (item->GetQuantidade() == 0)
            item->SetQuantidade(quantidade);
        TProduto& r = *item;
        ambiente.fila().AdicionaItem(std::move(item));
        const int indice = ambiente.fila().NumeroItens() - 1;
        ambiente.controle().SetIndiceItem(indice);
        dm->IniciaTransacao(0);
        dm->GravaItemVenda();
        dm->BaixaEstoqueItem(indice);
        dm->ConfirmaItemVenda(indice);
        dm->ConfirmaTransacao(0);
        return r;
    }

    // The item cancellation: the item row and its stock, in one transaction.
    void CancelaItem(int indice)
    {
        TProduto& item = *ambiente.fila().GetItem(indice);
        dm->IniciaTransacao(0);
        dm->GravaOperacaoItem(T("E"), indice);
        dm->EstornaEstoqueItem(item);
        dm->ConfirmaTransacao(0);
        item.SetCancelado(true);
    }

    // The whole set but the cheques and the fiscal book: the cheques stay for the finance
    // office, and a book line stays for the day's other coupons, summed back.
    // Entries of equal keys are walked in the order they were last written, which a row
    // changed and changed back alters: they are put in record order.
    QStringList RetratoSemChequesELivro() const
    {
        QStringList r = conjunto->Retrato();
        r.removeIf([](const QString& s) { return s.startsWith(T("PreTerc")) || s.startsWith(T("RegSaid")); });
        static const QRegularExpression entrada(T("(.*?)@(\\d+)(?: |$)"));
        for (QString& linha : r) {
            const qsizetype p = linha.indexOf(T(": "));
            if (p < 0 || linha.left(p).contains(u'#'))
                continue;
            QList<std::pair<QString, int>> entradas;
            for (auto it = entrada.globalMatch(linha.mid(p + 2)); it.hasNext();) {
                const auto m = it.next();
                entradas.append({m.captured(1), m.captured(2).toInt()});
            }
            std::stable_sort(entradas.begin(), entradas.end());
            QStringList partes;
            for (const auto& [chave, n] : entradas)
                partes.append(chave + u'@' + QString::number(n));
            linha = linha.left(p + 2) + partes.join(u' ');
        }
        return r;
    }

    TEncerramento& enc() const { return *ambiente.impressora().Encerramento(); }

    // The closing screen's bracket around the closing.
    bool Finaliza()
    {
        dm->IniciaTransacao(1);
        const bool ok = dm->FinalizaCupomBanco();
        if (ok)
            dm->ConfirmaTransacao(1);
        else
            dm->DesfazTransacao(1);
        return ok;
    }

    bool Cancela()
    {
        dm->IniciaTransacao(1);
        try {
            dm->CancelaCupomBanco();
        } catch (...) {
            dm->DesfazTransacao(1);
            throw;
        }
        dm->ConfirmaTransacao(1);
        return true;
    }

    TReceber& Receber(double valor, const ParcelasTeste& parcelas)
    {
        auto r = NovoReceber(valor, parcelas);
        r->GetCondPag()->SetCodigo(T("03"));
        enc().SetVlrReceber(valor);
        enc().SetReceber(std::move(r));
        return *enc().GetReceber();
    }

    TCartao& Cartao(const char* administradora, double valor)
    {
        if (!enc().GetCartoes())
            enc().SetCartoes(std::make_unique<TColCartoes>());
        auto c = std::make_unique<TCartao>();
        c->SetCodConvenio(T(administradora));
        c->SetCodCliente(T("0") + T(administradora) + T("00"));
        c->SetVlrConvenio(valor);
        c->SetData(T("15/03/2024"));
        DefineParcelas(*c, {{"14/04/2024", valor}});
        enc().SetVlrCartao(enc().GetVlrCartao() + valor);
        enc().GetCartoes()->Add(std::move(c));
        return *enc().GetCartoes()->GetItem(enc().GetCartoes()->Count() - 1);
    }

    void Cheque(double valor)
    {
        if (!enc().GetCheques())
            enc().SetCheques(std::make_unique<TColCheques>());
        auto ch = std::make_unique<TCheque>();
        ch->SetBanco(T("0001"));
        ch->SetAgencia(T("1234"));
        ch->SetDigAgencia(T("5"));
        ch->SetConta(T("998877"));
        ch->SetDigConta(T("1"));
        ch->SetNumCheque(T("000123"));
        ch->SetDigCheque(T("4"));
        ch->SetValor(valor);
        ch->SetDtEmissao(T("15/03/2024"));
        ch->SetDtEntrada(T("15/03/2024"));
        enc().GetCheques()->Adiciona(std::move(ch));
        enc().SetVlrCheque(enc().GetVlrCheque() + valor);
    }

    SaleEnvironment ambiente;
    MessageScript mensagens;
    int terminos = 0;
    std::unique_ptr<dbfteste::ConjuntoDbf> conjunto;
    std::unique_ptr<TDmDBF> dm;

private:
    ReceptorTermino anterior_;
    OpcoesLoja opcoes_;
};

} // namespace vendaloja
