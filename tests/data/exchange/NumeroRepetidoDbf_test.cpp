// A coupon number that comes back (a replaced printer numbering from 1 again, two tills on one
// PDV): the first item of a coupon whose (PDV, coupon) row belongs to another coupon writes
// nothing and says whose row it is, and neither a closing nor a cancellation of the coupon
// still open touches that row; the till's own coupon, met again after a restart, goes on.
#include "VendaLoja.h"

namespace {

using namespace vendaloja;

// The demonstration printer with an ECF number, so its rows name their machine.
class ImpressoraNumerada : public TZuvImp {
public:
    QString numero = QStringLiteral("0001");
    void RetornaNumeroECF(QString& texto) override { texto = numero; }
};

class NumeroRepetidoDbf : public VendaLoja {
protected:
    NumeroRepetidoDbf() : VendaLoja({}, std::make_unique<ImpressoraNumerada>()) {}

    ImpressoraNumerada& impressora() { return static_cast<ImpressoraNumerada&>(ambiente.impressora()); }
    void Dia(int dia) { ambiente.relogio.clock().Define(QDateTime(QDate(2024, 3, dia), QTime(10, 0))); }

    // The coupon 000042 with one item, closed in cash or left open.
    void CupomAnterior(bool fechado)
    {
        AbreCupom();
        Vende(T("1"));
        if (!fechado)
            return;
        enc().SetVlrDinheiro(60);
        ASSERT_TRUE(Finaliza());
    }

    // The first item of the coupon 000042 on the printer as it is now: the reason it was
    // refused, empty when it was written.
    QString PrimeiroItem()
    {
        AbreCupom();
        std::unique_ptr<TProduto> item = dm->BuscaProduto(T("2"));
        item->SetQuantidade(1);
        ambiente.fila().AdicionaItem(std::move(item));
        ambiente.controle().SetIndiceItem(0);
        dm->IniciaTransacao(0);
        try {
            dm->GravaItemVenda();
        } catch (const ErroBancoDados& e) {
            dm->DesfazTransacao(0);
            return QString::fromStdString(e.what());
        }
        dm->ConfirmaTransacao(0);
        return {};
    }
};

QString Motivo(const char* dono)
{
    return T("O cupom 000042 do PDV 0001 já está gravado nas tabelas: %1.\rNada deste cupom foi gravado sobre ele. "
             "Cancele o cupom aberto na impressora.\rFavor incrementar o número do PDV no sistema de configurações.")
        .arg(T(dono));
}

TEST_F(NumeroRepetidoDbf, PrimeiroItemNaoEscreveNoCupomDeOutro)
{
    struct Caso {
        const char* nome;
        bool fechado;     // the earlier coupon was closed
        int dia;          // its movement date (15 is today's)
        const char* ecf;  // its printer
        const char* dono; // what the refusal says of it
    };
    const Caso casos[] = {
        {"closed the same day", true, 15, "0001", "movimento de 15/03/2024, máquina 001, encerrado"},
        {"closed another day", true, 14, "0001", "movimento de 14/03/2024, máquina 001, encerrado"},
        {"open on another machine", false, 15, "0007", "movimento de 15/03/2024, máquina 007, aberto"},
        {"open on this machine another day", false, 14, "0001", "movimento de 14/03/2024, máquina 001, aberto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conjunto = std::make_unique<dbfteste::ConjuntoDbf>(ambiente.pasta.Path(T("drives/c/loja")));
        Semeia();
        Dia(c.dia);
        impressora().numero = T(c.ecf);
        Constroi();
        ASSERT_NO_FATAL_FAILURE(CupomAnterior(c.fechado));
        Dia(15);
        impressora().numero = T("0001");
        ambiente.controle().SetCupomAberto(false);
        const QStringList antes = conjunto->Retrato();

        EXPECT_EQ(PrimeiroItem(), Motivo(c.dono));
        EXPECT_EQ(Diferencas(antes, conjunto->Retrato()), QStringList());

        // The coupon stays open on the printer: neither its closing nor its cancellation
        // takes the other coupon's row.
        ambiente.controle().SetCupomAberto(true);
        mensagens.Expect(T("Ocorreu um erro durante a finalização do cupom no banco!\rO Cupom não poderá ser "
                           "encerrado corretamente:")
                             + Motivo(c.dono),
                         mtAlerta);
        enc().SetVlrDinheiro(60);
        EXPECT_FALSE(Finaliza());
        mensagens.VerifyAndClear();
        Cancela();
        EXPECT_EQ(Diferencas(antes, conjunto->Retrato()), QStringList());
        EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
        dm.reset();
    }
}

// Killed with its coupon open, the till starts again on the same printer and day: the open
// row is its own, and the next item joins it.
TEST_F(NumeroRepetidoDbf, ProprioCupomAbertoDepoisDoReinicioContinua)
{
    Constroi();
    ASSERT_NO_FATAL_FAILURE(CupomAnterior(false));
    Constroi();
    ambiente.controle().SetCupomAberto(true);
    ambiente.impressora().cacheCOO = T("000042");
    ambiente.controle().SetIndiceItem(1);
    std::unique_ptr<TProduto> item = dm->BuscaProduto(T("2"));
    item->SetQuantidade(1);
    ambiente.fila().AdicionaItem(std::move(item));
    dm->IniciaTransacao(0);
    EXPECT_TRUE(dm->GravaItemVenda());
    dm->ConfirmaTransacao(0);
    EXPECT_EQ(Colunas(*conjunto, T("EnceOld"), {T("CUPOM"), T("FLAG"), T("MAQUINA")}), QStringList{T("000042 N 001")});
    EXPECT_EQ(Colunas(*conjunto, T("VendOld"), {T("CUPOM"), T("ITEM"), T("PRODUTO")}),
              (QStringList{T("000042 001 00001"), T("000042 002 00002")}));
}

} // namespace
