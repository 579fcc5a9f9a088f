#include "tools/shader_asm/shader_template.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

class Expression {
 public:
  Expression(const std::string& text, const std::map<std::string, int>& values) : text_(text), values_(values) {}

  bool Evaluate(long* result, std::string* error) {
    if (!Or(result)) {
      *error = error_;
      return false;
    }
    Skip();
    if (at_ != text_.size()) {
      *error = "unexpected '" + text_.substr(at_) + "' in condition";
      return false;
    }
    return true;
  }

 private:
  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  bool Take(const char* op) {
    Skip();
    const std::string s(op);
    if (text_.compare(at_, s.size(), s) != 0) return false;
    // "<" must not take the first character of "<=", nor "!" that of "!=".
    if (s.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
        (op[0] == '<' || op[0] == '>' || op[0] == '!')) {
      return false;
    }
    at_ += s.size();
    return true;
  }

  bool Fail(const std::string& reason) {
    if (error_.empty()) error_ = reason;
    return false;
  }

  bool Or(long* v) {
    if (!And(v)) return false;
    while (Take("||")) {
      long r = 0;
      if (!And(&r)) return false;
      *v = (*v != 0 || r != 0) ? 1 : 0;
    }
    return true;
  }

  bool And(long* v) {
    if (!Compare(v)) return false;
    while (Take("&&")) {
      long r = 0;
      if (!Compare(&r)) return false;
      *v = (*v != 0 && r != 0) ? 1 : 0;
    }
    return true;
  }

  bool Compare(long* v) {
    if (!Unary(v)) return false;
    static const char* const kOps[] = {"==", "!=", "<=", ">=", "<", ">"};
    for (const char* op : kOps) {
      if (!Take(op)) continue;
      long r = 0;
      if (!Unary(&r)) return false;
      const std::string o(op);
      const bool b = o == "=="   ? *v == r
                     : o == "!=" ? *v != r
                     : o == "<=" ? *v <= r
                     : o == ">=" ? *v >= r
                     : o == "<"  ? *v < r
                                 : *v > r;
      *v = b ? 1 : 0;
      return true;
    }
    return true;
  }

  bool Unary(long* v) {
    if (Take("!")) {
      if (!Unary(v)) return false;
      *v = *v == 0 ? 1 : 0;
      return true;
    }
    if (Take("(")) {
      if (!Or(v)) return false;
      if (!Take(")")) return Fail("missing ')' in condition");
      return true;
    }
    Skip();
    const size_t start = at_;
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      long n = 0;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        if (n > 100000000) return Fail("number too large in condition");
        n = n * 10 + (text_[at_++] - '0');
      }
      *v = n;
      return true;
    }
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
    if (at_ == start) return Fail("a number or a name expected in condition '" + text_ + "'");
    const std::string name = text_.substr(start, at_ - start);
    const auto found = values_.find(name);
    if (found == values_.end()) return Fail("unknown name '" + name + "' in condition");
    *v = found->second;
    return true;
  }

  const std::string& text_;
  const std::map<std::string, int>& values_;
  size_t at_ = 0;
  std::string error_;
};

struct Level {
  bool outerActive;  // every enclosing condition holds
  bool taken;        // a branch of this #if has been taken
  bool active;       // the current branch is being kept
  bool sawElse;
};

}  // namespace

bool ExpandShaderTemplate(const std::string& text, const std::map<std::string, int>& values, std::string* out,
                          std::string* error) {
  std::istringstream in(text);
  std::string line;
  std::string result;
  std::vector<Level> stack;
  int number = 0;
  auto fail = [&](const std::string& reason) {
    if (error) *error = "line " + std::to_string(number) + ": " + reason;
    return false;
  };
  auto active = [&]() { return stack.empty() || stack.back().active; };
  while (std::getline(in, line)) {
    ++number;
    size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    if (first == line.size() || line[first] != '#') {
      if (active()) result += line;
      result += '\n';
      continue;
    }
    size_t end = first + 1;
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end]))) ++end;
    const std::string directive = line.substr(first + 1, end - first - 1);
    std::string rest = line.substr(end);
    const size_t comment = rest.find("//");
    if (comment != std::string::npos) rest.erase(comment);
    result += '\n';

    auto evaluate = [&](long* v) {
      std::string reason;
      Expression e(rest, values);
      if (!e.Evaluate(v, &reason)) return fail(reason);
      return true;
    };
    if (directive == "if") {
      const bool outer = active();
      long v = 0;
      // A condition in a skipped part is still checked, so that a mistake in a branch
      // that the current values leave out does not wait for the variant that takes it.
      if (!evaluate(&v)) return false;
      stack.push_back({outer, outer && v != 0, outer && v != 0, false});
    } else if (directive == "elif") {
      if (stack.empty()) return fail("#elif without #if");
      Level& l = stack.back();
      if (l.sawElse) return fail("#elif after #else");
      long v = 0;
      if (!evaluate(&v)) return false;
      l.active = l.outerActive && !l.taken && v != 0;
      l.taken = l.taken || l.active;
    } else if (directive == "else") {
      if (stack.empty()) return fail("#else without #if");
      Level& l = stack.back();
      if (l.sawElse) return fail("a second #else");
      if (rest.find_first_not_of(" \t\r") != std::string::npos) return fail("#else takes no condition");
      l.sawElse = true;
      l.active = l.outerActive && !l.taken;
      l.taken = true;
    } else if (directive == "endif") {
      if (stack.empty()) return fail("#endif without #if");
      if (rest.find_first_not_of(" \t\r") != std::string::npos) return fail("#endif takes no condition");
      stack.pop_back();
    } else {
      return fail("unknown directive '#" + directive + "'");
    }
  }
  if (!stack.empty()) return fail("#if without #endif");
  *out = result;
  return true;
}
