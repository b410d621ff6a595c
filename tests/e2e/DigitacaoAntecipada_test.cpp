// The operator types ahead of a slow printer: a person at about 150 ms a key and a scanner
// that sends a whole code and Enter in a few milliseconds, some items with a quantity typed
// first and one with a discount, while the printer holds each item before it answers. The
// keys reach the till as a keyboard's do: queued, in order, and handled whenever the user-
// interface thread next handles events, also inside the item step. Every item must be sold
// once, in the order typed, with its own quantity and discount, and no box may keep a key.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QFile>
#include <QtCore/QMetaObject>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

constexpr int kPessoaMs = 150;
constexpr int kLeitorMs = 2;

struct Tecla {
    int pausaMs; // since the previous key
    Qt::Key tecla;
    QString texto;
};

// What the operator types, key by key.
class Roteiro {
public:
    Roteiro& Pessoa(const QString& texto)
    {
        for (const QChar c : texto)
            teclas.push_back({kPessoaMs, Qt::Key(c.toUpper().unicode()), QString(c)});
        return *this;
    }
    Roteiro& Enter(int pausaMs = kPessoaMs)
    {
        teclas.push_back({pausaMs, Qt::Key_Return, QStringLiteral("\r")});
        return *this;
    }
    // Up reaches the quantity box in front of the code box.
    Roteiro& Quantidade(const QString& quantidade)
    {
        teclas.push_back({kPessoaMs, Qt::Key_Up, QString()});
        return Pessoa(quantidade).Enter();
    }
    // The whole code and its Enter within a few milliseconds.
    Roteiro& Leitor(const QString& codigo)
    {
        bool primeira = true;
        for (const QChar c : codigo) {
            teclas.push_back({primeira ? kPessoaMs : kLeitorMs, Qt::Key(c.unicode()), QString(c)});
            primeira = false;
        }
        return Enter(kLeitorMs);
    }
    std::vector<Tecla> teclas;
};

// The keyboard: a thread of its own queues each press and each release to the user-
// interface thread, where it goes to whatever has the focus when it is handled.
class Teclado {
public:
    explicit Teclado(std::vector<Tecla> teclas)
        : trabalhador_([this, teclas = std::move(teclas)] {
              for (const Tecla& t : teclas) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(t.pausaMs));
                  Envia(QEvent::KeyPress, t);
                  Envia(QEvent::KeyRelease, t);
              }
              terminou_ = true;
          })
    {
    }
    ~Teclado() { trabalhador_.join(); }
    bool Terminou() const { return terminou_; }
    int SemDestino() const { return *semDestino_; }

private:
    void Envia(QEvent::Type tipo, const Tecla& t)
    {
        QMetaObject::invokeMethod(
            qApp,
            [semDestino = semDestino_, tipo, t] {
                QWidget* alvo = QApplication::focusWidget();
                if (!alvo) {
                    ++*semDestino;
                    return;
                }
                QTest::sendKeyEvent(tipo == QEvent::KeyPress ? QTest::Press : QTest::Release, alvo, t.tecla, t.texto,
                                    Qt::NoModifier);
            },
            Qt::QueuedConnection);
    }

    std::atomic<bool> terminou_{false};
    // Shared with the queued calls, which may outlive the keyboard when a check fails.
    std::shared_ptr<std::atomic<int>> semDestino_ = std::make_shared<std::atomic<int>>(0);
    std::thread trabalhador_;
};

// The slow printer: each held command answers `retencaoMs` after it was held.
class ImpressoraLenta {
public:
    ImpressoraLenta(const QString& estado, int retencaoMs)
        : trabalhador_([this, estado, retencaoMs] {
              const QString segura = estado + QStringLiteral(".segura");
              const QString libera = estado + QStringLiteral(".libera");
              while (!parar_) {
                  if (!QFile::exists(segura)) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      continue;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(retencaoMs));
                  QFile f(libera);
                  f.open(QIODevice::WriteOnly);
                  f.close();
                  while (QFile::exists(segura) && !parar_)
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  ++retencoes;
              }
          })
    {
    }
    ~ImpressoraLenta()
    {
        parar_ = true;
        trabalhador_.join();
    }
    std::atomic<int> retencoes{0};

private:
    std::atomic<bool> parar_{false};
    std::thread trabalhador_;
};

Roteiro DezItens()
{
    Roteiro r;
    r.Pessoa(QStringLiteral("000012")).Enter().Enter();
    r.Leitor(QStringLiteral("7891000000021")).Enter();
    r.Quantidade(QStringLiteral("3")).Pessoa(QStringLiteral("000010")).Enter().Enter();
    r.Leitor(QStringLiteral("7891000000014")).Enter();
    r.Quantidade(QStringLiteral("2")).Pessoa(QStringLiteral("000020")).Enter().Pessoa(QStringLiteral("1,50")).Enter();
    r.Leitor(QStringLiteral("7891000000038")).Enter();
    r.Pessoa(QStringLiteral("000021")).Enter().Enter();
    r.Leitor(QStringLiteral("7891000000090")).Enter();
    r.Quantidade(QStringLiteral("2")).Pessoa(QStringLiteral("000011")).Enter().Enter();
    r.Leitor(QStringLiteral("7891000000052")).Enter();
    return r;
}

const QStringList kItensNoBanco{
    "001 000012 1 2,19 0 2,19",   "002 000002 1 8,49 0 8,49", "003 000010 3 17,9 0 53,7", "004 000001 1 24,9 0 24,9",
    "005 000020 2 12,9 1,5 24,3", "006 000003 1 6,99 0 6,99", "007 000021 1 2 0 2",       "008 000009 1 4,29 0 4,29",
    "009 000011 2 2,49 0 4,98",   "010 000005 1 9,9 0 9,9",
};

const QStringList kCodigosNoPapel{"001 000012", "002 000002", "003 000010", "004 000001", "005 000020",
                                  "006 000003", "007 000021", "008 000009", "009 000011", "010 000005"};

struct CasoRetencao {
    const char* nome;
    int itensRetidos;
    int retencaoMs;
};

} // namespace

TEST(DigitacaoAntecipada, ItensDigitadosDuranteAImpressaoVendidosUmaVezEmOrdem)
{
    const CasoRetencao casos[] = {
        {"cada item retido um segundo", 10, 1000},
        {"um item retido cinco segundos, os demais respondidos logo", 1, 5000},
    };
    for (const CasoRetencao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CaixaTeclas caixa;
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        const simecf::Estado antes = caixa.Impressora();
        // Held after it printed: the item is on paper and the answer waits, as a slow printer does.
        caixa.AlteraImpressora([&](simecf::Estado& e) {
            e.falhas.append(
                {QStringLiteral("Bematech_FI_VendeItem"), 0, caso.itensRetidos, QStringLiteral("seguraDepois"), -1});
        });
        ImpressoraLenta impressora(caixa.pasta.Path(QStringLiteral("simecf.json")), caso.retencaoMs);
        {
            Teclado teclado(DezItens().teclas);
            const bool vendidos = QTest::qWaitFor(
                [&] {
                    return teclado.Terminou() && ControlePDV()->GetIndiceItem() == 10
                           && ColProdutos()->NumeroItens() == 10 && ProcUnic()->Livre();
                },
                10 * kEsperaMs);
            // Keys still queued behind the last item are handled before the check.
            QCoreApplication::processEvents();
            ASSERT_TRUE(vendidos) << caixa.Diagnostico();
            EXPECT_EQ(teclado.SemDestino(), 0);
        }
        EXPECT_EQ(impressora.retencoes.load(), caso.itensRetidos);
        EXPECT_EQ(FindControl<QLineEdit>(caixa.pdv.get(), QStringLiteral("EdtProduto"))->text(), QString());
        auto* desconto = FindControl<TNumEdit>(caixa.pdv.get(), QStringLiteral("EdtDesconto"));
        EXPECT_FALSE(desconto->isEnabled());
        EXPECT_EQ(desconto->Value(), 0.0);
        EXPECT_EQ(FindControl<TNumEdit>(caixa.pdv.get(), QStringLiteral("EdtQuantidade"))->Value(), 1.0);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(caixa.pdv->PrimeiroCampo()));
        EXPECT_EQ(FindControl<QLabel>(caixa.pdv.get(), QStringLiteral("LbTotalVenda"))->text(),
                  QStringLiteral("141,74"));
        ASSERT_TRUE(caixa.Encerra(QStringLiteral("150")));

        EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from VendPdv order by Item")),
                          {"ITEM", "CODPROD", "QUANTIDADE", "VLRUNIT", "VLRDESC", "TOTALITEM"})
                      .join(u'\n')
                      .toStdString(),
                  kItensNoBanco.join(u'\n').toStdString());
        EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra")), {"CUPOM", "CANCELADO", "VLRTROCO"}),
                  QStringList{"000001 N 8,26"});
        const QStringList papel = caixa.Impressora().Papel().mid(antes.Papel().size());
        QStringList itens;
        for (const QString& linha : papel) {
            if (linha.size() > 10 && linha.at(3) == u' ' && linha.left(3).toInt() > 0 && linha.mid(4, 6).toInt() > 0)
                itens << linha.left(10);
        }
        EXPECT_EQ(itens.join(u'\n').toStdString(), kCodigosNoPapel.join(u'\n').toStdString())
            << papel.join(u'\n').toStdString();
        EXPECT_TRUE(papel.contains(QStringLiteral("TOTAL R$ 141,74"))) << papel.join(u'\n').toStdString();
        EXPECT_EQ(caixa.Impressora().falhas.size(), 0);
    }
}
