#pragma once
// The process-wide objects of the till (the original's global references), owned in one
// place: each is installed in creation order and freed in reverse by Libera(). Tests
// install their own (a fixed clock, a fake database, a scripted printer) the same way.
#include <functional>
#include <memory>
#include <vector>

class IClock;
class TFuncoesVorpane;
class TParamsEcf;

class TContexto {
public:
    TContexto();
    ~TContexto();
    TContexto(const TContexto&) = delete;
    TContexto& operator=(const TContexto&) = delete;

    // The clock never goes missing: without an installed one the system clock answers.
    const IClock& relogio() const;
    void InstalaRelogio(std::unique_ptr<IClock> relogio);

    TFuncoesVorpane* funcoes() const { return funcoes_.get(); }
    void InstalaFuncoes(std::unique_ptr<TFuncoesVorpane> f);

    TParamsEcf* paramsEcf() const { return paramsEcf_.get(); }
    void InstalaParamsEcf(std::unique_ptr<TParamsEcf> p);

    // Frees every installed object in the reverse order of installation.
    void Libera();

private:
    template <class T>
    void Instala(std::unique_ptr<T>& lugar, std::unique_ptr<T> objeto)
    {
        lugar = std::move(objeto);
        liberacao_.push_back([&lugar] { lugar.reset(); });
    }

    std::unique_ptr<IClock> relogioSistema_;
    std::unique_ptr<IClock> relogio_;
    std::unique_ptr<TFuncoesVorpane> funcoes_;
    std::unique_ptr<TParamsEcf> paramsEcf_;
    std::vector<std::function<void()>> liberacao_;
};

// The context in force.
TContexto& Contexto();

// The original's references, by their names.
inline TFuncoesVorpane* Funcoes() { return Contexto().funcoes(); }
inline TParamsEcf* ParamsEcf() { return Contexto().paramsEcf(); }
