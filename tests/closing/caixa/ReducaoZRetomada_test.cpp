// The Z's after-work resumed at the next start, on the back office's table files with a
// printer whose driver reads none of the Z's data (the Sweda IFS over its stand-in): the
// tables were locked by the back office when the Z came, so the Z's rows waited for the next
// start. The table files keep no Z and give no register file, and the start says so: it
// never tells as done what it did not store.
#include "devices/sweda/SwedaTeste.h"

#include "core/controle/ReducaoZEmCurso.h"
#include "data/exchange/uDmDBF.h"
#include "harness/ConjuntoDbf.h"

namespace {

// The back office holds the tables for the first transaction the till opens.
class TabelasTravadasUmaVez : public TDmDBF {
public:
    void IniciaTransacao(int transacao) override
    {
        if (travadas_) {
            travadas_ = false;
            throw ErroBancoDados(QStringLiteral("As tabelas estão travadas pela retaguarda."));
        }
        TDmDBF::IniciaTransacao(transacao);
    }

private:
    bool travadas_ = true;
};

class ReducaoZRetomada : public teste_sweda::SwedaTeste {
protected:
    void SetUp() override
    {
        SwedaTeste::SetUp();
        ctx.params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
        auto modulo = std::make_unique<TabelasTravadasUmaVez>();
        modulo->Create();
        Contexto().InstalaDmPdvFisc(std::move(modulo));
    }
    void PreparaImpressora(simecf::Estado& e) override
    {
        SwedaTeste::PreparaImpressora(e);
        e.movimento = teste_ecf::kAgora.date();
    }

    dbfteste::ConjuntoDbf tabelas_{ctx.pasta.Path(QStringLiteral("drives/c/loja"))};
};

TEST_F(ReducaoZRetomada, TabelasSemOsDadosDaZDizemQueNadaFoiGravado)
{
    ASSERT_TRUE(MarcaReducaoZEmCurso());
    ASSERT_TRUE(driver().ReducaoZ());
    ctx.mensagens.Expect(
        QStringLiteral("Erro ao tentar gravar os dados da Redução Z.\rAs tabelas estão travadas pela retaguarda."),
        mtAlerta);
    EXPECT_EQ(ConcluiReducaoZ(true), TResultadoReducaoZ::Emitida);
    ctx.mensagens.VerifyAndClear();

    ctx.mensagens.Expect(QStringLiteral("A Redução Z de 15/03/2024 foi emitida pela impressora, mas não foi concluída "
                                        "pelo sistema.\rOs dados da Redução Z não foram gravados: o banco de dados em "
                                        "uso não os guarda."),
                         mtInformacao);
    ConcluiReducaoZEmCurso();
    ctx.mensagens.VerifyAndClear();
    // Nothing is left for a later start to do or say.
    ConcluiReducaoZEmCurso();
}

} // namespace
