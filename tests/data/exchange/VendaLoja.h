#pragma once
// The shop on table files ready to sell (harness/LojaVendaDbf.h). The test sells through the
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
#include "harness/LojaVendaDbf.h"
#include "harness/MessageScript.h"
#include "harness/ParcelasTeste.h"
#include "harness/SaleEnvironment.h"

#include "LojaDbf.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVariantMap>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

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

using dbfteste::Colunas;

struct OpcoesLoja {
    bool atualizaEst = true; // ParamECF.EstOnLine "S"
    dbfteste::OpcoesConjunto conjunto;
};

class VendaLoja : public testing::Test {
protected:
    // `impressora`: the printer of the sale; none, the demonstration printer.
    explicit VendaLoja(const OpcoesLoja& o = {}, std::unique_ptr<TZuvImp> impressora = nullptr)
        : ambiente(IniLoja(), std::move(impressora)), anterior_(DefineReceptorTermino([this] { ++terminos; })),
          opcoes_(o)
    {
        EsqueceTermino();
        ambiente.params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
        conjunto =
            std::make_unique<dbfteste::ConjuntoDbf>(ambiente.pasta.Path(QStringLiteral("drives/c/loja")), o.conjunto);
        Semeia();
    }
    ~VendaLoja() override
    {
        dm.reset();
        DefineReceptorTermino(std::move(anterior_));
        EsqueceTermino();
    }

    void Semeia() { dbfteste::SemeiaLojaVenda(*conjunto, {opcoes_.atualizaEst, opcoes_.conjunto.colunasOpcionais}); }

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
