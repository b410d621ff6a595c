// The consumer's document as the dialog accepts it, and the dialog driven by keys.
#include "core/registros/DocumentoConsumidor.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/tela/forms/InformaClienteCat52.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

class Documento : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the functions are installed before
    // the test body and released after it, with nothing carried over to the next test.
    Documento() { Contexto().InstalaFuncoes(CriaFuncoesVorpane()); }
    ~Documento() override { Contexto().Libera(); }
};

} // namespace

TEST_F(Documento, CpfCnpjOuRecusa)
{
    // Exactly one of documento and recusa is filled, except for empty input, which leaves both
    // empty. Punctuation is dropped, but a letter still counts toward the length: 5299822472A has
    // 11 characters and is refused as a CPF, not as an unknown document. Eleven equal digits
    // satisfy the check-digit arithmetic, so they need a refusal of their own.
    struct Caso {
        const char* nome;
        const char* texto;
        const char* documento;
        const char* recusa;
    } casos[] = {
        {"cpf com pontos e traco", "529.982.247-25", "529.982.247-25", ""},
        {"cpf so digitos", "52998224725", "529.982.247-25", ""},
        {"cnpj", "11.222.333/0001-81", "11.222.333/0001-81", ""},
        {"doze digitos", "529982247251", "", "Documento inválido!"},
        {"onze iguais", "11111111111", "", "CPF inválido!"},
        {"letra no cpf", "5299822472A", "", "CPF inválido!"},
        {"letra no cnpj", "1122233300018A", "", "CNPJ inválido!"},
        {"vazio", "", "", ""},
    };
    for (const Caso& c : casos) {
        const TDocumentoConsumidor r = ConfereDocumentoConsumidor(QString::fromUtf8(c.texto));
        EXPECT_EQ(r.documento, QString::fromUtf8(c.documento)) << c.nome;
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.recusa)) << c.nome;
    }
}

TEST_F(Documento, DialogoRecusaEDepoisDevolveComMascara)
{
    MessageScript script;
    script.Expect(QStringLiteral("Documento inválido!"), mtAlerta);
    ModalDriver driver;
    // The steps are registered first because the dialog is modal: they run while InformaDocumento
    // below is still waiting for its answer.
    driver.Expect<TFInformaClienteCat52>([](TFInformaClienteCat52* d) {
        auto* caixa = FindControl<QLineEdit>(d, QStringLiteral("edtCnpjCpf"));
        TypeText(caixa, QStringLiteral("123"));
        QTest::keyClick(caixa, Qt::Key_Return);
        // A refusal must leave the dialog open so the number can be corrected.
        ASSERT_TRUE(d->isVisible());
        // Clears the refused 123; otherwise the eleven digits typed next would be joined to it.
        QTest::keyClick(caixa, Qt::Key_Delete);
        TypeText(caixa, QStringLiteral("52998224725"));
        QTest::keyClick(caixa, Qt::Key_F4);
    });
    EXPECT_EQ(TFInformaClienteCat52::InformaDocumento(), QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(driver.Finish());
    ExpectNoTopLevelWindow();
}
