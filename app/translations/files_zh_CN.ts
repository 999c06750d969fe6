<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>IniText</name>
    <message>
        <source>line %1 is neither a key nor a comment</source>
        <translation>第 %1 行既不是键也不是注释</translation>
    </message>
    <message>
        <source>line %1 has a quote that is not closed</source>
        <translation>第 %1 行的引号没有结束</translation>
    </message>
</context>
<context>
    <name>PlainFile</name>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>it is a link to a file that does not exist</source>
        <translation>这是指向不存在的文件的链接</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, a device or a socket)</source>
        <translation>这不是普通文件（而是管道、设备或套接字）</translation>
    </message>
    <message>
        <source>it cannot be looked at</source>
        <translation>无法查看</translation>
    </message>
</context>
</TS>
